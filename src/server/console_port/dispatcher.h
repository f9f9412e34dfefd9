#pragma once

#include <string>
#include <string_view>

#include "platform/mutex.h"
#include "protocol/console_requests.h"
#include "server/console_port/console.h"
#include "server/console_port/firmware_staging.h"
#include "server/console_port/login_throttle.h"
#include "server/console_port/monitor_list.h"
#include "server/core/log_pace.h"

namespace gk::server::console_port {

struct Request;
struct Route;

/// Carries out the requests of all consoles: those of one in turn, on its own thread, and those of several side by
/// side.
class CDispatcher {
public:
    /// Without a roster a change ends other consoles' log-ins only at their next request.
    CDispatcher(const Services& services, CMonitorList& monitors, CConsoleRoster* roster = nullptr)
        : m_services(services),
          m_monitors(monitors),
          m_roster(roster),
          m_firmware(services.clock),
          m_logins(services.clock, services.home.File(kTrustedLogInsFile)) {}

    /// Where the log-in throttle keeps the addresses from which each operator has logged in.
    static constexpr std::string_view kTrustedLogInsFile = "trusted_logins";

    /// Checks the console's right, follows the request's route, replies, and then writes the log entry.
    void Dispatch(CConsole& console, const msg::CNetMessage& message) GK_EXCLUDES(m_firstRunMutex);

    /// Whether an operator has logged in from the address. Takes the throttle's lock, so never under the roster's.
    bool IsKnownAddress(const std::string& address) const { return m_logins.IsKnownAddress(address); }

    /// Drops the log-ins that wait for their turn, so that the port can stop at once.
    void Stop() { m_logins.Stop(); }

    /// The console has gone, and so have the bulk deletions that it had begun. Terminals that it still holds come free
    /// by themselves.
    void Forget(CConsole& console);

private:
    /// A console that is waiting for the first administrator loses that right once there is one. Until then such
    /// consoles take turns, so that only one of them can register him: true while it keeps the right, and so must
    /// carry out its request in its turn.
    bool ReviewFirstRun(CConsole& console) GK_REQUIRES(m_firstRunMutex);

    /// What `Dispatch` does once the console is in its turn, or needs none.
    void Carry(const ConsoleRequest& known, Request& request);

    const Services& m_services;
    CMonitorList& m_monitors;
    CConsoleRoster* const m_roster;
    CFirmwareStaging m_firmware;
    CLoginThrottle m_logins;
    CMutex m_firstRunMutex;  ///< The turn of the consoles that wait for the first administrator.

    /// Anybody can connect and go as fast as he likes, so the log takes the departure of one who never tried to log in
    /// at most once a minute.
    CLogPace<bool> m_strangersPace{std::chrono::minutes(1)};
};

}  // namespace gk::server::console_port
