#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "fingerprint/engine.h"
#include "server/access/anti_passback.h"
#include "server/access/authenticator.h"
#include "server/access/timezone_store.h"
#include "server/backup.h"
#include "server/core/batch_lock.h"
#include "server/core/operation_gates.h"
#include "server/core/options.h"
#include "server/core/server_settings.h"
#include "server/core/service_host.h"
#include "server/core/terminal_locks.h"
#include "server/core/watchdog_link.h"
#include "server/logs/image_dumps.h"
#include "server/logs/log_intake.h"
#include "server/logs/processor_load.h"
#include "server/maintenance.h"
#include "server/observer.h"
#include "server/services.h"
#include "server/terminal_port/silence_watch.h"
#include "server/terminal_port/terminal_callbacks.h"
#include "server/terminals/terminal_jobs.h"
#include "server/terminals/terminal_registry.h"
#include "server/terminals/terminal_upkeep.h"
#include "server/users/enrolment.h"
#include "server/users/link_validity.h"
#include "server/users/user_cache.h"
#include "server/users/user_changes.h"
#include "server/users/user_distribution.h"
#include "server/users/user_list_check.h"
#include "server/users/user_lookups.h"

namespace gk::server {

/// What the server takes from the world around it. The references outlive the server.
struct Environment {
    const CHome& home;
    const CClock& clock;
    CServerObserver& observer;
    Path watchdogProgram;  ///< Empty to start none.

    /// How long a program that ends for its database waits for threads that hang in it, before it ends at once. Zero
    /// to wait for them, as a server inside another program must.
    Duration stuckEndPatience = Duration::zero();
    Path processorStatistics = "/proc/stat";
};

/// Why the service did not start.
struct StartFailure {
    Notice notice{};
    std::string detail;

    /// The database may come back, so the watchdog is to try again.
    bool isWorthRetrying = false;
};

/// One run of the server's services, from a start to a stop. It owns the components and connects them; a restart is a
/// new object. A process can have only one, since it has only one terminal port.
class CService {
public:
    CService(const Environment& environment, const ServerSettings& settings, fingerprint::CEngine& engine,
             CServiceHost& host, CWatchdogLink& watchdog);

    /// Closes both ports, and ends and joins every thread before anything is freed.
    ~CService() { StopServer(); }

    /// Opens the databases, loads the users and opens the ports. A stop request breaks the loading off as a failure.
    std::optional<StartFailure> StartServer(const std::stop_token& stop);

    const Services& Components() const { return m_services; }

    /// Before a stop for a database that may not answer: each console that waits for a reply gets one.
    void AnswerWaitingConsoles() const;

private:
    std::optional<StartFailure> OpenDatabases();
    ResultCode Load(const std::stop_token& stop);
    ResultCode UpgradeSchema();
    std::optional<StartFailure> OpenPorts();
    void StartTimers();
    void PingConsolesTwice();
    void StopServer();

    const Environment& m_environment;
    const CClock& m_clock = m_environment.clock;
    const ServerSettings m_settings;
    fingerprint::CEngine& m_engine;
    CWatchdogLink& m_watchdog;
    Databases m_databases;

    CTimerQueue m_timers{m_clock};  // Short tasks.
    CTerminalJobs m_jobs{m_clock};  // Tasks that wait for a terminal.

    // The state, and what the console port shares.
    COptions m_options{m_environment.home, m_settings.tuning};
    CTimezoneStore m_timezones;
    CUserCache m_users{m_engine};
    CTerminalRegistry m_terminals;
    CEventHub m_events{m_clock, m_options};
    COperationGates m_gates{m_clock};
    CTerminalLocks m_terminalLocks{m_clock};
    CBatchLock m_batchLock{m_clock, [this] { m_authenticator.StopAll(); }};
    CTerminalUpkeep m_upkeep{m_clock, m_jobs, m_databases.main, m_terminals, m_watchdog};
    CUserListCheck m_userListCheck{m_jobs, m_terminals, m_users, m_events};
    CUserDistribution m_distribution{m_settings.edition, m_engine,       m_users, m_terminals, m_jobs,
                                     m_databases.main,   m_userListCheck};
    CUserChanges m_userChanges{m_clock, m_settings, m_engine, m_users, m_gates, m_distribution};
    CLinkValidity m_validity{m_clock, m_databases.main, m_users, m_terminals, m_gates, m_distribution, m_watchdog};
    CBackup m_backup{m_clock, m_settings, m_options, m_environment.home};
    const Services m_services;

    // What serves the terminals.
    CProcessorLoad m_load{m_environment.processorStatistics};
    CTerminalPresence m_presence{m_services, m_databases.main};
    CAuthenticator m_authenticator{m_services};
    CAntiPassback m_antiPassback{m_services, m_databases.doors};
    CUserLookups m_lookups{m_services, m_databases.doors};
    CEnrolment m_enrolment{m_services, m_databases.main, m_jobs};
    CLogIntake m_intake{m_services, m_databases, m_load};
    CImageDumps m_imageDumps{m_services, m_databases.main};
    TerminalHandlers m_handlers{m_terminals, m_presence,  m_authenticator, m_antiPassback,
                                m_lookups,   m_enrolment, m_intake,        m_imageDumps};

    CSilenceWatch m_silenceWatch{m_services, m_presence};
    CTimer m_everySecond{m_timers};
    CTimer m_consolePing{m_timers};
    std::optional<CMaintenance> m_maintenance;

    bool m_terminalPortOpen = false;
    std::unique_ptr<CConsolePort> m_consolePort;
};

}  // namespace gk::server
