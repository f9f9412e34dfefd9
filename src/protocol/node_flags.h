#pragma once

#include <cstdint>

#include "protocol/terminal_records.h"

// The word of flags that goes with a terminal's status, in lists and in live events.

namespace gk::inline protocol {

/// The low byte is the terminal's own.
inline constexpr std::uint32_t kNodeFlagsReported = 0xFF;
inline constexpr std::uint32_t kNodeFlagDoorOpen = GKTerminalStatus::kDoorOpen;
inline constexpr std::uint32_t kNodeFlagAlarm = GKTerminalStatus::kAlarmRaised;

inline constexpr std::uint32_t kNodeFlagUserCountDiffers = 0x100;
inline constexpr std::uint32_t kNodeFlagSyncPending = 0x200;
inline constexpr std::uint32_t kNodeFlagTimezonesDiffer = 0x400;
inline constexpr std::uint32_t kNodeFlagFirmwareDiffers = 0x800;

/// Any of these shows a terminal that is out of step with the server.
inline constexpr std::uint32_t kNodeFlagsOutOfStep =
    kNodeFlagUserCountDiffers | kNodeFlagSyncPending | kNodeFlagTimezonesDiffer;

}  // namespace gk::inline protocol
