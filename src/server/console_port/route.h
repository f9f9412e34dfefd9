#pragma once

#include <array>
#include <optional>
#include <span>

#include "protocol/console_requests.h"
#include "server/console_port/request.h"

// The dispatch table. Each family of requests has its rows beside its handlers, in requests/.

namespace gk::server::console_port {

/// Reads the arguments, does the work, adds the payload if there is one, and returns the result.
using Handler = ResultCode (*)(Request& request);

/// Refuses a request before it has changed anything.
using Gate = ResultCode (*)(const Request& request);

/// Completes a log entry from the arguments, also those of a request that was refused.
using Describer = void (*)(const Request& request, ActionEntry& entry);

/// How a request keeps other consoles off the terminal that is its first argument. It needs the gate `ValidNode`.
enum class Hold {
    None,
    UntilReply,
    Lingering,  ///< For one time-out of the terminal after the reply, to bridge a series of requests.
    Alone,      ///< Until the reply, and only while no other console holds any terminal.
};

struct LogRule {
    LogKind kind;
    SystemCategory category;
    SystemAction action;
    Describer describe = nullptr;
};

/// What happens to a request whose console has the right to make it, in the order of the fields.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): the fields keep that order; there is one for each request.
struct Route {
    ConsoleRequestId id;
    std::array<Gate, 3> gates{};
    Hold hold = Hold::None;
    std::optional<Patience> busy;  ///< A notice ahead of the handler's first command to that terminal.
    Handler handle = nullptr;
    std::optional<LogRule> log;
};

std::span<const Route> LoginRoutes();
std::span<const Route> OptionRoutes();
std::span<const Route> TimezoneRoutes();
std::span<const Route> UserRoutes();
std::span<const Route> FingerprintRoutes();
std::span<const Route> GroupRoutes();
std::span<const Route> NodeRoutes();
std::span<const Route> LinkRoutes();
std::span<const Route> SyncRoutes();
std::span<const Route> SettingRoutes();
std::span<const Route> DeviceRoutes();
std::span<const Route> FirmwareRoutes();
std::span<const Route> LogRoutes();
std::span<const Route> ExportRoutes();
std::span<const Route> PrivilegeRoutes();
std::span<const Route> ZoneRoutes();
std::span<const Route> MessageRoutes();

// The gates that several families use.

/// The first argument is a terminal's number.
ResultCode ValidNode(const Request& request);
ResultCode NoUserUpdate(const Request& request);
ResultCode NoDeletionRun(const Request& request);

/// For a list: its later windows would miss rows while users are being deleted.
ResultCode NoPagingInDeletionRun(const Request& request);

/// A terminal's record of a user has room for all the fingers that the options ask for.
ResultCode FingersFitTerminals(const Request& request);

// The describers that several families use, named after the first arguments.

void AboutNode(const Request& request, ActionEntry& entry);
void AboutUser(const Request& request, ActionEntry& entry);
void AboutNodeAndUser(const Request& request, ActionEntry& entry);

std::string NodeDetail(NodeId node);
std::string UserDetail(std::string_view userId);

}  // namespace gk::server::console_port
