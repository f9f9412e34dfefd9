#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "db/storage/connection.h"
#include "platform/mutex.h"

namespace gk::db {

/// Copies what the commits of one SQLite file have written to its write-ahead journal into the file, on a thread and a
/// connection of its own, while the writers go on.
///
/// SQLite otherwise copies inside the commit that finds the journal long, and that copy ends with a sync of the
/// journal and one of the file: for several milliseconds, during which the commit's writer holds the writer gate and
/// every other writer waits. A connection that leaves its syncs to `CJournalSync` copies by itself only once the
/// journal holds `kFramesBeforeOwnCopy` pages. The journal grows to that even while the copies here keep up, since it
/// starts again from its beginning only after a copy that no commit came beside; that copy, inside a commit, is short
/// then, as little is left to copy.
class CCheckpointer {
public:
    static constexpr int kFramesBeforeOwnCopy = 10'000;
    /// Commits between copies. A copy costs two syncs, where each commit has had one.
    static constexpr std::uint64_t kCommitsPerCopy = 16;

    /// The database file `database`, a path without links.
    explicit CCheckpointer(std::string database) : m_database(std::move(database)) {}
    CCheckpointer(const CCheckpointer&) = delete;
    CCheckpointer& operator=(const CCheckpointer&) = delete;
    ~CCheckpointer();

    /// After each commit that wrote, on the file `file`: the copies begin with the first, and never touch another file
    /// that has come to stand at the path.
    void NoteCommit(const FileIdentity& file) GK_EXCLUDES(m_mutex);

private:
    void Copy() GK_EXCLUDES(m_mutex);
    void CopyOnce(std::optional<CConnection>& connection) const;

    const std::string m_database;

    CMutex m_mutex;
    CConditionVariable m_noted;
    std::uint64_t m_commits GK_GUARDED_BY(m_mutex) = 0;
    std::uint64_t m_copied GK_GUARDED_BY(m_mutex) = 0;          ///< The commits that the last copy began after.
    std::optional<FileIdentity> m_file GK_GUARDED_BY(m_mutex);  ///< Of the first commit.
    bool m_stopping GK_GUARDED_BY(m_mutex) = false;
    std::thread m_thread GK_GUARDED_BY(m_mutex);  ///< Started by the first commit.
};

}  // namespace gk::db
