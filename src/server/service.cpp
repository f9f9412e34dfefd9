#include "server/service.h"

#include <array>
#include <cerrno>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "platform/tcp.h"
#include "server/core/service_host.h"
#include "server/users/loader.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

constexpr Duration kConsolePingPause = std::chrono::seconds(60);
constexpr Duration kSecond = std::chrono::seconds(1);

/// The code with what the driver said, for the administrator.
std::string Explain(ResultCode result) {
    std::array<char, 1024> reason{};
    return fmt::format("{} [{:#x}] {}", ResultCodeName(result), result,
                       db::GKDB_GetLastErrorString(reason.data(), reason.size()));
}

StartFailure DatabaseFailure(ResultCode result) {
    return {.notice = Notice::DatabaseFailed, .detail = Explain(result), .isWorthRetrying = true};
}

/// A file database is lost at the start only when it is damaged, and then it needs somebody to restore it.
StartFailure FileDatabaseFailure(ResultCode result) {
    StartFailure failure = DatabaseFailure(result);
    if (result == GKDBSVR_ERR_CONNECTION_LOST) {
        failure.detail +=
            "\nRestore it as README.md's \"Backup and restore\" says: stop the server, delete the database's -wal and "
            "-shm files, put a copy from the backups folder in its place and start the server again.";
    }
    return failure;
}

constexpr bool IsPortNumber(std::int32_t port) {
    return port > 0 && port <= std::numeric_limits<std::uint16_t>::max();
}

/// Why the port cannot be opened, asked of the system right after the attempt, for the administrator.
std::string PortProblem(std::int32_t port) {
    if (!IsPortNumber(port)) return "It is no port number from 1 to 65535.";
    switch (const int error = ListenError(static_cast<std::uint16_t>(port))) {
        case 0: return "";
        case EADDRINUSE: return "Another program listens on it already.";
        case EACCES: return "Only a privileged program may listen on a port below 1024.";
        default: return std::error_code(error, std::generic_category()).message();
    }
}

StartFailure PortFailure(std::int32_t port) {
    const std::string problem = PortProblem(port);
    return {.notice = Notice::PortUnavailable,
            .detail = problem.empty() ? std::to_string(port) : fmt::format("{}\n{}", port, problem)};
}

}  // namespace

CService::CService(const Environment& environment, const ServerSettings& settings, fingerprint::CEngine& engine,
                   CServiceHost& host, CWatchdogLink& watchdog)
    : m_environment(environment),
      m_settings(settings),
      m_engine(engine),
      m_watchdog(watchdog),
      m_services{.home = environment.home,
                 .clock = m_clock,
                 .settings = m_settings,
                 .host = host,
                 .watchdog = watchdog,
                 .timers = m_timers,
                 .engine = engine,
                 .options = m_options,
                 .timezones = m_timezones,
                 .users = m_users,
                 .terminals = m_terminals,
                 .upkeep = m_upkeep,
                 .userListCheck = m_userListCheck,
                 .events = m_events,
                 .gates = m_gates,
                 .terminalLocks = m_terminalLocks,
                 .batchLock = m_batchLock,
                 .distribution = m_distribution,
                 .userChanges = m_userChanges,
                 .validity = m_validity,
                 .backup = m_backup} {}

std::optional<StartFailure> CService::StartServer(const std::stop_token& stop) {
    if (auto failure = OpenDatabases()) return failure;
    if (const ResultCode result = Load(stop); result != kOk) return DatabaseFailure(result);
    if (auto failure = OpenPorts()) return failure;
    StartTimers();
    return std::nullopt;
}

std::optional<StartFailure> CService::OpenDatabases() {
    if (m_settings.edition.WritesAttendanceDatabase()) {
        const ResultCode result = m_databases.attendance.Open(m_clock, CDatabase::Source::Attendance);
        if (result != kOk) return StartFailure{.notice = Notice::DatabaseFailed, .detail = Explain(result)};
    }
    const bool isFile = m_settings.databaseKind == DatabaseKind::File;
    ResultCode result = m_databases.main.Open(m_clock);
    // Uploads would go on into a damaged file until a read of the damaged part finds it out.
    if (result == kOk && isFile) result = db::GKDB_CheckDatabase(m_databases.main.Handle(), 1);
    if (result != kOk) return isFile ? FileDatabaseFailure(result) : DatabaseFailure(result);

    // Only one of the options needs it, and then each upload says what is wrong.
    if (m_settings.databaseKind != DatabaseKind::SqlServer) {
        m_databases.accessLog.Open(m_clock, CDatabase::Source::AccessLog);
    }
    return std::nullopt;
}

ResultCode CService::Load(const std::stop_token& stop) {
    CDatabase& database = m_databases.main;
    std::int32_t version = 0;
    ResultCode result = db::GKDB_GetDBVersion(database.Handle(), &version, nullptr);
    if (result == kOk && version < kSchemaVersion) result = UpgradeSchema();
    if (result == kOk) result = m_databases.doors.Open(m_clock);
    if (result == kOk) result = db::GKDB_ResetAllNodeStatus(database.Handle(), nullptr, db::kCommit);
    if (result == kOk) result = LoadUsersAndTerminals(m_services, database, m_environment.observer, stop);
    if (result == kOk) result = m_options.Load(database);
    if (result == kOk) result = m_timezones.Load(database, version);
    return result;
}

ResultCode CService::UpgradeSchema() {
    const db::GKDB_HANDLE main = m_databases.main.Handle();
    if (const db::GKDB_HANDLE accessLog = m_databases.accessLog.Handle()) {
        db::GKDB_UpdateDatabaseExt(main, accessLog, kSchemaVersion, nullptr, db::kCommit);
    }
    return db::GKDB_UpdateDatabase(main, kSchemaVersion, nullptr, db::kCommit);
}

std::optional<StartFailure> CService::OpenPorts() {
    RegisterTerminalCallbacks(m_handlers);
    const termlink::GKCOMEnvironment link{.clock = m_clock, .linkKey = m_settings.linkKey.value()};
    m_terminalPortOpen =
        IsPortNumber(m_settings.terminalPort) && termlink::GKCOM_OpenConnection(m_settings.terminalPort, &link) == kOk;
    if (!m_terminalPortOpen) return PortFailure(m_settings.terminalPort);
    termlink::GKCOM_SetEncryptionType(m_options.Get().enctype);

    if (IsPortNumber(m_settings.consolePort)) m_consolePort = OpenConsolePort(m_services);
    if (!m_consolePort) return PortFailure(m_settings.consolePort);
    m_events.Attach(m_consolePort.get());
    return std::nullopt;
}

void CService::StartTimers() {
    m_everySecond.StartRepeating(kSecond, [this] {
        // A file that has been deleted or replaced takes no more writes, but an idle server is to notice it too.
        m_services.host.AbortIfDatabaseLost(db::GKDB_CheckDatabase(m_databases.main.Handle(), 0));
        m_silenceWatch.Tick();
        if (m_settings.edition.RefusesEventsUnderLoad()) m_load.Sample();
    });
    m_consolePing.StartOnce(kConsolePingPause, [this] { PingConsolesTwice(); });
    m_maintenance.emplace(m_services, m_databases.main).Start();
    m_backup.Reschedule();
}

/// A console that has vanished takes the first ping without complaint; only the second finds it out.
void CService::PingConsolesTwice() {
    m_consolePort->PingConsoles();
    m_consolePing.StartOnce(kSecond, [this] {
        m_consolePort->PingConsoles();
        m_consolePing.StartOnce(kConsolePingPause, [this] { PingConsolesTwice(); });
    });
}

void CService::AnswerWaitingConsoles() const {
    if (m_consolePort) m_consolePort->AnswerWaitingConsoles(GKDBSVR_ERR_CONNECTION_LOST);
}

void CService::StopServer() {
    m_timers.Stop();

    // Every command that waits for a terminal fails now, so none of the threads below is long in ending.
    if (m_terminalPortOpen) termlink::GKCOM_CloseConnection();
    m_authenticator.StopAll();
    m_maintenance.reset();
    m_events.Attach(nullptr);
    m_consolePort.reset();

    // The downloads that were still to be made fail too, and so leave their rows in the queue.
    m_jobs.Flush();
    m_jobs.Stop();
}

}  // namespace gk::server
