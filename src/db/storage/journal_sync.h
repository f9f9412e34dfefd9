#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "db/storage/connection.h"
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
    /// The journal of the database file `database`, a path without links: SQLite keeps it beside the file itself.
    explicit CJournalSync(const std::string& database) : m_journal(database + "-wal") {}
    CJournalSync(const CJournalSync&) = delete;
    CJournalSync& operator=(const CJournalSync&) = delete;

    /// Right after a commit, while its writer still holds the gate: the number that `AwaitDisk` waits for.
    std::uint64_t NoteCommit() GK_EXCLUDES(m_mutex);

    /// Returns once every commit up to `commit` is on the disk. Throws `CFailure` with `GKDBSVR_ERR_CONNECTION_LOST`
    /// once the journal could not be synced, and from then on: the commits since the last sync stand in the file but
    /// may be lost with the machine, and Linux may drop the pages that it failed to write and report the next sync as
    /// a success.
    void AwaitDisk(std::uint64_t commit) GK_EXCLUDES(m_mutex);

private:
    /// Syncs the journal that the path names now. One that replaced the journal opened before stands for it, as that
    /// one was copied into the file, with a sync, before it went; a connection keeps its journal, so a commit that
    /// finds none has no sync to count on.
    bool Sync() GK_EXCLUDES(m_mutex);

    const std::string m_journal;

    CMutex m_mutex;
    CConditionVariable m_synced;
    std::uint64_t m_committed GK_GUARDED_BY(m_mutex) = 0;
    std::uint64_t m_onDisk GK_GUARDED_BY(m_mutex) = 0;   ///< By the syncs that have ended.
    std::uint64_t m_covered GK_GUARDED_BY(m_mutex) = 0;  ///< By the syncs that have begun.
    bool m_failed GK_GUARDED_BY(m_mutex) = false;
    /// Shared by the syncs under way, so that one that opens the journal anew closes it under none.
    std::shared_ptr<const CDescriptor> m_descriptor GK_GUARDED_BY(m_mutex);
    std::optional<FileIdentity> m_opened GK_GUARDED_BY(m_mutex);  ///< The journal that it stands for.
};

}  // namespace gk::db
