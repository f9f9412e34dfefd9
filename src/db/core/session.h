#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "db/api/types.h"
#include "db/core/installation.h"
#include "db/core/list_plan.h"
#include "db/core/resume_points.h"
#include "platform/clock.h"
#include "platform/mutex.h"

namespace gk::db {

/// What stands behind a connection handle: the connection, its transaction and its open lists.
///
/// Locks are taken in this order: the writer gate of the database, then the session's mutex. The gate is kept between
/// calls for exactly as long as the transaction holds changes. A commit to a file is synced to the disk after both are
/// let go, so that the next writer need not wait for the disk, and a call returns once its commit is there.
///
/// A transaction on a file runs on the file's shared writer, and so do the session's reads while it is open; the reads
/// between its transactions run on the session's own connection.
class CSession {
public:
    using Work = std::function<void()>;

    /// Whether a call counts towards a stall of the database. Work that may rightly take long is not watched.

    /// Connects. Only the main database has the options that the installation remembers.
    CSession(std::shared_ptr<CInstallation> installation, DataSource source, bool isMain);

    // These are for any thread. Failures are thrown, after the transaction has been dealt with.
    void Read(const Work& work);
    void Write(const Work& work, bool commit);
    /// A commit that does not await the disk leaves that to `AwaitCommits`.
    void EndTransaction(bool commit, bool awaitDisk = true);
    void AwaitCommits();

    /// Whether another writer of the database waits for the transaction that this session holds open.
    bool IsWriterWaiting() const { return m_gate.IsAwaited(*this); }
    void Close();

    /// Fails with `GKDBSVR_ERR_CONNECTION_LOST` once the file of a file database has been deleted or replaced:
    /// whatever was written to it afterwards would be lost. Any thread, without a lock.
    void CheckFile() const;

    /// Fails with `GKDBSVR_ERR_CONNECTION_LOST` when SQLite finds the file damaged.
    void CheckIntegrity();

    CInstallation& Installation() const { return *m_installation; }
    const DataSource& Source() const { return m_source; }

    const CClock& Clock() const { return *m_clock; }
    void UseClock(const CClock& clock) { m_clock = &clock; }

private:
    // These are only for the work that `Read` or `Write` is running, and so with the session's mutex held; the
    // analysis cannot follow the lock into that work, which is handed over as a function. That work reaches them
    // through the `CStore` that the guard makes inside `Read` or `Write`, and only there.
    friend class CStore;

    /// Connects again after the link was lost.
    CConnection& Connection() GK_NO_THREAD_SAFETY_ANALYSIS;
    SchemaChanges& ChangesAtCommit() GK_NO_THREAD_SAFETY_ANALYSIS { return m_changesAtCommit; }
    GKDB_LISTHANDLE AddList(ListPlan plan) GK_NO_THREAD_SAFETY_ANALYSIS;
    const ListPlan& FindList(GKDB_LISTHANDLE list) const GK_NO_THREAD_SAFETY_ANALYSIS;
    void RemoveList(GKDB_LISTHANDLE list) GK_NO_THREAD_SAFETY_ANALYSIS;
    CResumePoints& ResumePoints() GK_NO_THREAD_SAFETY_ANALYSIS { return m_resumePoints; }

    /// Where the session's statements run now.
    std::optional<CConnection>& Link() GK_REQUIRES(m_mutex);
    void Connect(std::optional<CConnection>& link) GK_REQUIRES(m_mutex);
    void NameDamagedFile(const CDriverFailure& failure) const;
    void RemoveJournals() const;
    void Run(const Work& work) GK_REQUIRES(m_mutex);
    bool HasPendingWrites() GK_REQUIRES(m_mutex);
    /// What `AwaitDisk` must wait for: 0 when nothing is left to sync.
    std::uint64_t Commit() GK_REQUIRES(m_mutex);
    void AwaitDisk(std::uint64_t commit) const GK_EXCLUDES(m_mutex);
    void RollBack() GK_REQUIRES(m_mutex);
    void EndRead() GK_REQUIRES(m_mutex);
    void ForgetTransaction() GK_REQUIRES(m_mutex);

    const std::shared_ptr<CInstallation> m_installation;
    const DataSource m_source;
    const bool m_isMain;
    // Of a file database, as it was opened first. Set by the constructor alone, so any thread may read them.
    std::optional<FileIdentity> m_file;
    std::array<std::optional<FileIdentity>, 2> m_journals;
    std::shared_ptr<SharedWriter> m_sharedWriter;  ///< Of that file.
    CWriterGate& m_gate;
    CCallWatch& m_calls;
    CJournalSync* const m_journal;               ///< Of a file database.
    CCheckpointer* const m_checkpointer;         ///< Of a file database.
    std::atomic<std::uint64_t> m_unawaited = 0;  ///< The last commit that did not await the disk.

    CMutex m_mutex;
    std::optional<CConnection> m_connection GK_GUARDED_BY(m_mutex);
    bool m_closed GK_GUARDED_BY(m_mutex) = false;
    std::thread::id m_writer GK_GUARDED_BY(m_mutex);  ///< The thread whose transaction is open.
    /// The database has dropped what that thread wrote, so it must not commit the rest.
    bool m_writesLost GK_GUARDED_BY(m_mutex) = false;
    SchemaChanges m_changesAtCommit GK_GUARDED_BY(m_mutex);
    const CClock* m_clock = &SystemClock();
    std::map<GKDB_LISTHANDLE, ListPlan> m_lists GK_GUARDED_BY(m_mutex);
    CResumePoints m_resumePoints GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::db
