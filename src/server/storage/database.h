#pragma once

#include "db/database.h"
#include "platform/clock.h"

namespace gk::server {

/// Owns one connection of the database module. While it is not open every call on it gives
/// `GKDBSVR_ERR_INVALID_DBHANDLE`. Threads may share an open one.
class CDatabase {
public:
    enum class Source { Main, AccessLog, Attendance };

    CDatabase() = default;
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;
    ~CDatabase() { Close(); }

    /// The clock must outlive the connection.
    ResultCode Open(const CClock& clock, Source source = Source::Main);
    void Close();

    db::GKDB_HANDLE Handle() const { return m_handle; }

    /// Returns once the commits that a transaction finished with `Disk::Later` are on the disk.
    ResultCode AwaitCommits() const { return db::GKDB_AwaitCommits(m_handle); }

private:
    db::GKDB_HANDLE m_handle = nullptr;
};

/// The connections that the service shares among its threads. The last two are open only where they are used.
struct Databases {
    CDatabase main;
    CDatabase doors;  ///< For the questions that somebody waits for at a door, which must not queue behind uploads.
    CDatabase accessLog;
    CDatabase attendance;
};

/// Several writes of one thread, each made with `kLeaveOpen`. They are rolled back unless `Finish` commits them. Every
/// other writer waits meanwhile, so never send a terminal a command inside one.
class CTransaction {
public:
    explicit CTransaction(CDatabase& database) : m_database(database) {}
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;
    ~CTransaction();

    /// Whether `Finish` returns once the commit is on the disk, or leaves that to `CDatabase::AwaitCommits`, so that
    /// a lock held over the commit need not be held over the wait for the disk.
    enum class Disk { Await, Later };

    /// Commits when the work has succeeded, else rolls back. Returns the failure of the work or of the commit.
    ResultCode Finish(ResultCode work, Disk disk = Disk::Await);

private:
    CDatabase& m_database;
    bool m_finished = false;
};

}  // namespace gk::server
