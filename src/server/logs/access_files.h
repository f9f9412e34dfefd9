#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <sys/types.h>

#include "platform/file.h"
#include "platform/home.h"
#include "platform/mutex.h"
#include "protocol/edition.h"
#include "protocol/option_records.h"
#include "server/logs/access_lines.h"
#include "server/logs/output_files.h"

namespace gk::server {

/// Appends access events to the text files that other programs read. Any thread may call it.
class CAccessFiles {
public:
    CAccessFiles(const CHome& home, CEdition edition) : m_home(home), m_edition(edition) {}

    /// Writes the edition's line where the options say, if they ask for a text file. Events that the database did not
    /// take go to a daily file of their own. False when the line could not be written, or the file lies outside the
    /// output folders as the settings had them when the first line was written: the options stand for long, and what
    /// lies in a folder may change meanwhile. Links are not followed in the file's own name.
    bool WriteTextLog(const GKDB_SERVEROPTION& options, const AccessLine& event, std::string_view userName,
                      bool inDatabase);

    /// Whether the file is one that the text log of these options writes, or wrote under another day's name, so that no
    /// export replaces it. Links and dots are followed.
    static bool IsTextLog(const CHome& home, const GKDB_SERVEROPTION& options, const Path& file);

    /// The file that the daily text log at `path` writes on `day`. Its name is the path's without the extension, so
    /// it need not lie in the path's own folder.
    static Path DailyFile(const CHome& home, std::string_view path, OleDate day);

    /// In the edition that has them: the fixed-width daily files in the home's folder "DoorwiseLog", creating it when
    /// it is missing.
    void WriteOemAccessLine(const AccessLine& event);

private:
    /// Where a text log may be written, as the checks found it.
    struct Verdict {
        bool allowed = false;
        Path folder;  ///< Without links and dots.
        dev_t device = 0;
        ino_t node = 0;
    };

    bool AppendLine(const Path& path, std::string_view line) GK_EXCLUDES(m_mutex);
    bool AppendToTextLog(const Path& path, std::string_view line) GK_EXCLUDES(m_mutex);
    /// Checks the file when it is new to the cache, or its folder is no longer the one that was checked.
    const Verdict& Judge(const Path& path, bool again) GK_REQUIRES(m_mutex);

    const CHome& m_home;
    const CEdition m_edition;
    CMutex m_mutex;  // Lines from many threads reach the same files whole and in turn.
    /// Loaded with the first text log line, so that the settings of one run bound all of them.
    std::optional<COutputFiles> m_outputs GK_GUARDED_BY(m_mutex);
    /// By the file's path: one or two files a day, and a few more when the options change.
    std::unordered_map<std::string, Verdict> m_verdicts GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::server
