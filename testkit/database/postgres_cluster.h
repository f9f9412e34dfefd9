#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/settings.h"
#include "protocol/database_kind.h"
#include "testkit/base/temp_home.h"

namespace gk::testkit {

/// A private PostgreSQL server, which stands in for SQL Server. It listens only on a socket in its own temporary
/// folder, runs as "nobody" when the test runs as root, and ends with the thread that started it at the latest.
///
/// Its ODBC data sources are the only ones of this process and of the programs that it starts, so make it before any
/// thread, and only one at a time. Failures are thrown.
class CPostgresCluster {
public:
    enum class Commits { Fast, Durable };

    /// Starts it.
    explicit CPostgresCluster(Commits commits = Commits::Fast);
    CPostgresCluster(const CPostgresCluster&) = delete;
    CPostgresCluster& operator=(const CPostgresCluster&) = delete;
    ~CPostgresCluster();

    /// Creates an empty database, and returns the settings under which a home uses it as one of the SQL Server kinds.
    CSettings Settings(DatabaseKind kind);

    /// Each returns when it has happened. The databases survive a stop.
    void Start();
    void Stop();

    /// Breaks every connection, while the server goes on accepting new ones.
    void KillBackends();

    /// Stops every process of the server where it stands, as a machine that hangs would, or lets them go on. Its
    /// sockets stay open, so clients connect and send, and wait for answers.
    void Freeze(bool frozen);

private:
    Command AsOwner(const std::string& program, const std::vector<std::string>& arguments) const;
    std::string AddDataSource(const std::string& database);
    [[noreturn]] void Fail(const std::string& what) const;

    Commits m_commits;
    CTempHome m_folder;
    std::string m_adminSource;
    int m_databaseCount = 0;
    std::optional<CProcess> m_server;
};

}  // namespace gk::testkit
