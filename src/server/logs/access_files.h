#pragma once

#include <string_view>

#include "platform/file.h"
#include "platform/home.h"
#include "platform/mutex.h"
#include "protocol/edition.h"
#include "protocol/option_records.h"
#include "server/logs/access_lines.h"

namespace gk::server {

/// Appends access events to the text files that other programs read, creating missing folders. Any thread may call it.
class CAccessFiles {
public:
    CAccessFiles(const CHome& home, CEdition edition) : m_home(home), m_edition(edition) {}

    /// Writes the edition's line where the options say, if they ask for a text file. Events that the database did not
    /// take go to a daily file of their own. False when the line could not be written.
    bool WriteTextLog(const GKDB_SERVEROPTION& options, const AccessLine& event, std::string_view userName,
                      bool inDatabase);

    /// Whether the file is one that the text log of these options writes, or wrote under another day's name, so that no
    /// export replaces it. Links and dots are followed.
    static bool IsTextLog(const CHome& home, const GKDB_SERVEROPTION& options, const Path& file);

    /// The file that the daily text log at `path` writes on `day`. Its name is the path's without the extension, so
    /// it need not lie in the path's own folder.
    static Path DailyFile(const CHome& home, std::string_view path, OleDate day);

    /// In the edition that has them: the fixed-width daily files in the home's folder "DoorwiseLog".
    void WriteOemAccessLine(const AccessLine& event);

private:
    bool AppendLine(const Path& path, std::string_view line) GK_EXCLUDES(m_mutex);

    const CHome& m_home;
    const CEdition m_edition;
    CMutex m_mutex;  // Lines from many threads reach the same files whole and in turn.
};

}  // namespace gk::server
