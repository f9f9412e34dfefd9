#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/descriptor.h"
#include "platform/mutex.h"

namespace gk::db {

/// Brings what the commits of one SQLite file have written to its write-ahead journal onto the disk, with one sync for
/// the commits that came before it began.
///
/// A connection that leaves the syncs to it commits without waiting for the disk, so the next writer may start at once;
/// the commit then waits here, outside the writer gate, for a sync that began after it: one under way already, or one
/// of its own, which starts at once beside any that began before the commit. SQLite writes a commit's frames to the
/// journal before the commit returns and syncs the journal before a checkpoint copies them into the file, so once such
/// a sync has ended the commit survives a crash of the machine as it would with a sync of its own.
class CJournalSync {
public:
    /// The journal of the database file `database`.
    explicit CJournalSync(const std::string& database) : m_journal(database + "-wal") {}
    CJournalSync(const CJournalSync&) = delete;
    CJournalSync& operator=(const CJournalSync&) = delete;

    /// Right after a commit, while its writer still holds the gate: the number that `AwaitDisk` waits for.
    std::uint64_t NoteCommit() GK_EXCLUDES(m_mutex);

    /// Returns once every commit up to `commit` is on the disk. Throws `CFailure` with `GKDBSVR_ERR_CONNECTION_LOST`
    /// when the journal cannot be synced: the commit then stands in the file but may be lost with the machine.
    void AwaitDisk(std::uint64_t commit) GK_EXCLUDES(m_mutex);

private:
    /// Syncs the journal that the path names now. A journal that was deleted after a checkpoint has copied everything
    /// into the file and synced it, so one opened before stands for nothing more.
    bool Sync() GK_EXCLUDES(m_mutex);

    const std::string m_journal;

    CMutex m_mutex;
    CConditionVariable m_synced;
    std::uint64_t m_committed GK_GUARDED_BY(m_mutex) = 0;
    std::uint64_t m_onDisk GK_GUARDED_BY(m_mutex) = 0;   ///< By the syncs that have ended.
    std::uint64_t m_covered GK_GUARDED_BY(m_mutex) = 0;  ///< By the syncs that have begun and not failed.
    /// Shared by the syncs under way, so that one that opens the journal anew closes it under none.
    std::shared_ptr<const CDescriptor> m_descriptor GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::db
