#pragma once

#include <cstdint>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"

// How the programs of one home find each other, and what they post to each other's `CMailbox`.

namespace gk::inline protocol {

struct ProgramNames {
    std::string_view file;
    std::string_view lock;
    std::string_view mailbox;
};

inline constexpr ProgramNames kServerNames{"GKServer", "GK_SERVER", "AccessControl-Server Service"};
inline constexpr ProgramNames kWatchdogNames{"GKSvrChk", "GKSvrChk", "GKSvrChk"};
inline constexpr ProgramNames kConsoleNames{"GKAdmin", "PV_MANAGER", "Portiva"};
inline constexpr ProgramNames kMonitorNames{"GKMonitor", "PV_MONITOR", "Vigilo"};

/// Watchdog to server, with its mailbox in `replyTo`. Answered with `WM_WATCHDOG_ALIVE`.
inline constexpr std::uint32_t WM_WATCHDOG_REGISTER = 11023;
/// Server to watchdog: it is working.
inline constexpr std::uint32_t WM_WATCHDOG_ALIVE = 11024;
/// Server to watchdog: it ends on purpose, and the watchdog is to end too.
inline constexpr std::uint32_t WM_WATCHDOG_SERVER_CLOSED = 11025;
/// Both ways: the database is lost, so the server ends and is to be started again.
inline constexpr std::uint32_t WM_WATCHDOG_ABORT = 11027;
/// "GKServer /STOP" to the running server.
inline constexpr std::uint32_t WM_WATCHDOG_STOP = 11028;
/// Watchdog to server: it ends.
inline constexpr std::uint32_t WM_WATCHDOG_UNREGISTER = 11034;

/// A second start of a program to the first: come to the front.
inline constexpr std::uint32_t UM_SHOW_INSTANCE = 2029;

/// The mailbox of an outside program that wants to hear of events at the doors. The server posts to it when it exists.
inline constexpr std::string_view kEchoMailbox = "Halvex Interface Echo Server";

/// These three carry the terminal in `wParam`, and the first an `EchoDoorState` in `lParam`.
inline constexpr std::uint32_t kEchoDoor = 1225;
inline constexpr std::uint32_t kEchoDoorWarning = 1226;
inline constexpr std::uint32_t kEchoDoorEmergency = 1227;

enum class EchoDoorState : std::uint32_t { Opened = 1, Closed = 2 };

/// Carries an `EchoAccess` in `data`.
inline constexpr std::uint32_t kEchoAccess = 1228;

struct EchoAccess {
    OleDate time;
    std::uint32_t node = 0;
    FixedText<16> userId;  ///< Not always terminated.
    std::uint32_t authResult = 0;
};
static_assert(sizeof(EchoAccess) == 32);

}  // namespace gk::inline protocol
