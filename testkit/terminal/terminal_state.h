#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protocol/terminal_records.h"
#include "protocol/timezone_records.h"

namespace gk::testkit {

struct StoredUser {
    GKUserProperty property;
    GKFingerprintBlock templates;

    bool operator==(const StoredUser&) const = default;
};

/// Values of a terminal's own options, in the numbers of its settings record.
inline constexpr std::uint8_t kLanguageEnglish = 1;
inline constexpr std::uint8_t kEncTypeNone = 1;
inline constexpr std::uint8_t kEncTypeDes = 2;  ///< It enciphers what it sends.
inline constexpr std::uint8_t kCardReader125kHz = 1;
inline constexpr std::uint8_t kTerminalModeNl = 2;

/// Everything that a virtual terminal remembers. It outlasts the connection.
struct TerminalState {
    std::map<std::string, StoredUser, std::less<>> users;
    std::vector<GKTerminalEvent> events;

    GKTerminalInitInfo initInfo;
    GKTerminalSettings2 settings;
    GKSensorSettings sensor;
    GKTimezoneTable2 timezones = DefaultTimezoneTable();
    GKTZMinuteTable minutes;
    GKTerminalLogo logo{};
    std::array<std::vector<GKCustomMenuItem>, kCustomMenuCount> menus;
    std::uint32_t apbValue = 0;

    /// What the server said last, at the log-in or with a command.
    NodeStatus status = NodeStatus::Undecided;

    /// What the clock was last set to, by the log-in or with a command.
    GKTerminalTime time;

    bool doorOpen = false;
    bool alarmRaised = false;
    std::vector<GateCommand> gateCommands;

    /// The users whom the server has asked it to enrol.
    std::vector<std::string> enrolmentPrompts;

    /// What its sensor sees. A gradient at first.
    Bytes sensorImage;
    Bytes debugImages;

    /// The image that it installed last.
    Bytes firmware;
};

}  // namespace gk::testkit
