#include "testkit/database/postgres_cluster.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <unistd.h>

#include "db/storage/connection.h"
#include "platform/text.h"
#include "protocol/setting_names.h"
#include "testkit/base/wait.h"

namespace gk::testkit {
namespace {

constexpr const char* kRole = "tester";
constexpr uid_t kNobody = 65'534;

/// Debian keeps the programs of each version in a folder of their own. This finds the newest.
Path PostgresProgram(const std::string& name) {
    Path newest;
    for (const Path& version : std::filesystem::directory_iterator("/usr/lib/postgresql")) {
        if (LeadingNumber(version.filename().string()) > LeadingNumber(newest.filename().string())) newest = version;
    }
    return newest / "bin" / name;
}

bool Accepts(const std::string& source) {
    try {
        const db::CConnection connection({source, kRole});
        return true;
    } catch (const db::CFailure&) {
        return false;
    }
}

}  // namespace

CPostgresCluster::CPostgresCluster(Commits commits) : m_commits(commits) {
    if (geteuid() == 0 && chown(m_folder.Root().c_str(), kNobody, kNobody) != 0)
        ThrowSystemError("Cannot hand over the folder");
    m_adminSource = AddDataSource("postgres");
    setenv("ODBCINI", m_folder.File("odbc.ini").c_str(), 1);

    CProcess initdb =
        CProcess::Start(AsOwner("initdb", {"--pgdata", m_folder.File("data"), "--username", kRole, "--auth=trust",
                                           "--encoding=UTF8", "--no-locale", "--no-sync", "--wal-segsize=1"}));
    if (!initdb.Wait(kForever) || initdb.ExitCode() != 0) Fail("Cannot create the cluster");
    Start();
}

CPostgresCluster::~CPostgresCluster() {
    Stop();
    unsetenv("ODBCINI");
}

CSettings CPostgresCluster::Settings(DatabaseKind kind) {
    const std::string database = fmt::format("database{}", ++m_databaseCount);
    db::CConnection({m_adminSource, kRole}, {.autoCommit = true}).Query({"CREATE DATABASE " + database});

    const bool hasServers = kind == DatabaseKind::MultiServer;
    return CSettings()
        .Set(GK_DB_CASE, static_cast<std::int32_t>(kind))
        .Set(hasServers ? GK_DB_ENT_SOURCE : GK_DB_SQL_SOURCE, AddDataSource(database))
        .Set(hasServers ? GK_DB_ENT_USER : GK_DB_SQL_USER, kRole);
}

void CPostgresCluster::Start() {
    if (m_server) return;
    m_server = CProcess::Start(
        AsOwner("postgres", {"-D", m_folder.File("data"), "-k", m_folder.Root(),
                             "--listen_addresses=", m_commits == Commits::Durable ? "--fsync=on" : "--fsync=off",
                             "--shared_buffers=8MB", "--dynamic_shared_memory_type=mmap"}));
    const bool settled = Eventually([&] { return m_server->Wait(Duration(10)) || Accepts(m_adminSource); });
    if (!settled || !m_server->IsRunning()) Fail("Cannot start the cluster");
}

void CPostgresCluster::Stop() {
    if (!m_server) return;
    m_server->Signal(SIGINT);  // It then does not wait for its clients to leave.
    m_server->Wait(kForever);
    m_server.reset();
}

void CPostgresCluster::KillBackends() {
    db::CConnection({m_adminSource, kRole}, {.autoCommit = true})
        .Query({fmt::format("SELECT pg_terminate_backend(pid, {}) FROM pg_stat_activity "
                            "WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()",
                            kPatience.count())});
}

void CPostgresCluster::Freeze(bool frozen) {
    if (!m_server) return;
    const pid_t postmaster = m_server->Id();
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat;
        try {
            stat = ReadFile(entry.path() / "stat").value_or("");
        } catch (const std::system_error&) {
            continue;  // It has ended meanwhile.
        }
        const std::size_t end = stat.rfind(')');  // The name of the program may hold anything.
        int parent = 0;
        if (end != std::string::npos && std::sscanf(stat.c_str() + end + 1, " %*c %d", &parent) == 1 &&
            parent == postmaster) {
            children.push_back(std::stoi(name));
        }
    }
    // The postmaster stops first, so that it starts no process meanwhile, and goes on last.
    if (frozen) kill(postmaster, SIGSTOP);
    for (const pid_t child : children) {
        kill(child, frozen ? SIGSTOP : SIGCONT);
    }
    if (!frozen) kill(postmaster, SIGCONT);
}

Command CPostgresCluster::AsOwner(const std::string& program, const std::vector<std::string>& arguments) const {
    Command command = {
        .program = "/usr/bin/setpriv", .arguments = {"--pdeathsig=QUIT"}, .output = m_folder.File("output.txt")};
    if (geteuid() == 0) {  // PostgreSQL refuses to run as root.
        command.arguments.insert(command.arguments.end(), {fmt::format("--reuid={}", kNobody),
                                                           fmt::format("--regid={}", kNobody), "--clear-groups"});
    }
    command.arguments.push_back(PostgresProgram(program));
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    return command;
}

std::string CPostgresCluster::AddDataSource(const std::string& database) {
    // The driver manager remembers what a name meant, so no two clusters may use the same.
    std::string name = fmt::format("{}-{}", m_folder.Root().filename().string(), database);
    AppendToFile(m_folder.File("odbc.ini"),
                 fmt::format("[{}]\nDriver=PostgreSQL ANSI\nServername={}\nDatabase={}\nCommLog=0\n\n", name,
                             m_folder.Root().string(), database));
    return name;
}

void CPostgresCluster::Fail(const std::string& what) const {
    throw std::runtime_error(what + ":\n" + ReadFile(m_folder.File("output.txt")).value_or(""));
}

}  // namespace gk::testkit
