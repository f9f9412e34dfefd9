#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "db/api/types.h"
#include "db/core/installation.h"
#include "db/core/list_plan.h"
#include "db/core/resume_points.h"
#include "platform/clock.h"

namespace gk::db {

/// What stands behind a connection handle: the connection, its transaction and its open lists.
///
/// Locks are taken in this order: the writer gate of the database, then the session's mutex. The gate is kept between
/// calls for exactly as long as the transaction holds changes.
class CSession {
public:
    using Work = std::function<void()>;

    /// Connects. Only the main database has the options that the installation remembers.
    CSession(std::shared_ptr<CInstallation> installation, DataSource source, bool isMain);

    // These are for any thread. Failures are thrown, after the transaction has been dealt with.
    void Read(const Work& work);
    void Write(const Work& work, bool commit);
    void EndTransaction(bool commit);
    void Close();

    /// Fails with `GKDBSVR_ERR_CONNECTION_LOST` once the file of a file database has been deleted or replaced:
    /// whatever was written to it afterwards would be lost. Any thread, without a lock.
    void CheckFile() const;

    /// Fails with `GKDBSVR_ERR_CONNECTION_LOST` when SQLite finds the file damaged.
    void CheckIntegrity();

    CInstallation& Installation() const { return *m_installation; }
    const DataSource& Source() const { return m_source; }

    // The rest is only for the work that `Read` or `Write` is running.

    /// Connects again after the link was lost.
    CConnection& Connection();
    SchemaChanges& ChangesAtCommit() { return m_changesAtCommit; }
    const CClock& Clock() const { return *m_clock; }
    void UseClock(const CClock& clock) { m_clock = &clock; }

    GKDB_LISTHANDLE AddList(ListPlan plan);
    const ListPlan& FindList(GKDB_LISTHANDLE list) const;
    void RemoveList(GKDB_LISTHANDLE list);
    CResumePoints& ResumePoints() { return m_resumePoints; }

private:
    void Connect();
    void NameDamagedFile(const CDriverFailure& failure) const;
    void RemoveJournals() const;
    void Run(const Work& work);
    bool HasPendingWrites() const;
    void Commit();
    void RollBack();
    void EndRead();
    void ForgetTransaction();

    const std::shared_ptr<CInstallation> m_installation;
    const DataSource m_source;
    const bool m_isMain;
    // Of a file database, as it was opened first. Set by the constructor alone, so any thread may read them.
    std::optional<FileIdentity> m_file;
    std::array<std::optional<FileIdentity>, 2> m_journals;
    CWriterGate& m_gate;

    std::mutex m_mutex;
    std::optional<CConnection> m_connection;
    bool m_closed = false;
    std::thread::id m_writer;   ///< The thread whose transaction is open.
    bool m_writesLost = false;  ///< The database has dropped what that thread wrote, so it must not commit the rest.
    SchemaChanges m_changesAtCommit;
    const CClock* m_clock = &SystemClock();
    std::map<GKDB_LISTHANDLE, ListPlan> m_lists;
    CResumePoints m_resumePoints;
};

}  // namespace gk::db
