#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/home.h"
#include "platform/timer_queue.h"
#include "server/core/event_hub.h"

namespace gk::fingerprint {
class CEngine;
}

namespace gk::server {

struct ServerSettings;
class CServiceHost;
class CWatchdogLink;
class COptions;
class CTimezoneStore;
class CUserCache;
class CTerminalRegistry;
class CTerminalUpkeep;
class CUserListCheck;
class COperationGates;
class CTerminalLocks;
class CBatchLock;
class CUserDistribution;
class CUserChanges;
class CLinkValidity;
class CBackup;

/// What the console port works with. Every component guards its own state, so any thread may call any of them, and all
/// of them outlive the port.
struct Services {
    const CHome& home;
    const CClock& clock;
    const ServerSettings& settings;
    CServiceHost& host;
    CWatchdogLink& watchdog;
    CTimerQueue& timers;  ///< Only for short tasks, which never wait for a terminal or a console.
    fingerprint::CEngine& engine;
    COptions& options;
    CTimezoneStore& timezones;
    CUserCache& users;
    CTerminalRegistry& terminals;
    CTerminalUpkeep& upkeep;
    CUserListCheck& userListCheck;
    CEventHub& events;
    COperationGates& gates;
    CTerminalLocks& terminalLocks;
    CBatchLock& batchLock;
    CUserDistribution& distribution;
    CUserChanges& userChanges;
    CLinkValidity& validity;
    CBackup& backup;
};

/// The port for consoles and monitors, as the service sees it.
///
/// The service opens it last and attaches it to the event hub. When the service stops it closes the terminal port, so
/// that no request still waits for a terminal, detaches the port and destroys it. The destructor drops every console
/// and joins its thread.
class CConsolePort : public CEventSink {
public:
    /// Runs on the timer thread, so it must not wait for any console.
    virtual void PingConsoles() = 0;

    /// Gives each console whose request is still being carried out the reply that it waits for, with this result
    /// alone, so that none waits for a database that does not answer. Any thread.
    virtual void AnswerWaitingConsoles(ResultCode result) = 0;
};

/// Listens on `settings.consolePort`. Null when that port cannot be opened.
std::unique_ptr<CConsolePort> OpenConsolePort(const Services& services);

}  // namespace gk::server
