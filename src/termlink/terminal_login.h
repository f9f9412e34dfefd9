#pragma once

#include <cstdint>
#include <optional>

#include "msg/net_message.h"
#include "protocol/terminal_messages.h"
#include "termlink/callback_slots.h"

// The content of a log-in and of a status report. What they do to a connection is the terminal server's part.

namespace gk::termlink {

/// What the library keeps of a terminal's log-in, until the next one under the same number.
struct TerminalProfile {
    Duration networkTimeout{};
    std::uint16_t firmwareVersion = 0;
    HardwareAddress hardwareAddress{};
};

struct LoginRequest {
    TerminalRequest form{};
    NodeId number = 0;  ///< As the terminal sent it: not yet checked.
    TerminalProfile profile;
};

/// Nothing for a message that is no log-in, or has no element.
std::optional<LoginRequest> ReadLogin(const msg::CNetMessage& message);

/// Asks the host about a log-in. Gives the answer for the terminal, or nothing when it is to be dropped.
std::optional<msg::CNetMessage> AskHostAboutLogin(const CallbackSlots& slots, const msg::CNetMessage& message);

struct StatusReport {
    GKTerminalStatus status;
    bool extendsWait = false;  ///< The terminal is still working on a command.
};

/// Nothing for a message that is no status report, or has no element.
std::optional<StatusReport> ReadStatusReport(const msg::CNetMessage& message, std::uint16_t firmwareVersion);

}  // namespace gk::termlink
