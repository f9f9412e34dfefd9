#pragma once

#include <cstdint>

// The numbers in the system event log and in live system events.

namespace gk::inline protocol {

/// The bits of the option `slogfilter`. An entry is written only when every bit of its kind is set.
enum class LogKind : std::uint32_t {
    TerminalConnection = 0x1,
    TerminalOption = 0x2,
    TerminalUser = 0x4,
    Firmware = 0x8,
    Gate = 0x10,
    TerminalStatus = 0x20,
    SystemOption = 0x100,
    Operator = 0x200,
    TerminalManagement = 0x400,
    UserManagement = 0x1000,
    GroupManagement = 0x2000,
    PrivilegeScope = UserManagement | GroupManagement,
};

constexpr bool PassesLogFilter(std::uint32_t filter, LogKind kind) {
    return (filter & static_cast<std::uint32_t>(kind)) == static_cast<std::uint32_t>(kind);
}

enum class SystemCategory : std::int32_t { All = 0, User = 1, Terminal = 2, System = 3, Privilege = 6 };

enum class SystemAction : std::int32_t {
    None = 0,

    // Reported by terminals
    DeviceSettingChanged = 32,
    LogoChanged = 33,
    DoorSettingChanged = 34,
    SystemSettingChanged = 35,
    TimeChanged = 36,
    ExitButtonPushed = 50,
    DoorWarning = 80,
    TerminalError = 81,
    TamperSwitch = 82,
    DoorEmergency = 83,
    TamperSwitchCleared = 84,
    DoorWarningCleared = 85,

    // Seen by the server
    TerminalConnected = 400,
    TerminalDisconnected = 401,
    TerminalPinged = 402,
    TerminalAdded = 403,
    TerminalStatusChanged = 404,
    TerminalUserUpdated = 405,
    TerminalFingerprintUpdated = 406,
    TerminalRemoved = 407,
    TimezonesSent = 409,
    TemplateStored = 410,
    TemplateSent = 411,
    UserReenrolled = 412,
    FingerprintReenrolled = 413,
    TextLogFailed = 1503,
    EntryAllowedOnce = 2007,
    ExitAllowedOnce = 2008,

    // Done by operators
    ConsoleConnected = 1000,
    ConsoleDisconnected = 1001,
    OperatorChecked = 1002,
    OperatorFingerprintChecked = 1003,
    OperatorPasswordChecked = 1004,
    OptionsUpdated = 1005,
    UserRegistered = 1006,
    UserUpdated = 1007,
    FingerprintUpdated = 1008,
    UserDeleted = 1009,
    GroupRegistered = 1010,
    GroupUpdated = 1011,
    GroupDeleted = 1012,
    LinkAdded = 1013,
    LinkRemoved = 1014,
    TerminalRegistered = 1015,
    TerminalUpdated = 1016,
    SensorUpdated = 1017,
    TerminalOptionsUpdated = 1018,
    TerminalDeleted = 1019,
    TerminalFormatted = 1020,
    TerminalUsersDeleted = 1021,
    MasterUpdated = 1022,
    LogoUpdated = 1023,
    TerminalTimeUpdated = 1024,
    TerminalDropped = 1025,
    SystemLogDeleted = 1026,
    LoginLogDeleted = 1027,
    MonitoringStarted = 1028,
    MonitoringEnded = 1029,
    TerminalSynchronized = 1030,
    UserSynchronized = 1031,
    PendingRowDeleted = 1032,
    FirmwareUploaded = 1033,
    FirmwareDownloaded = 1034,
    FirmwareEnded = 1035,
    ImageUpdated = 1036,
    ManualBackup = 1037,
    GateOpened = 1038,
    GateClosed = 1039,
    TimezonesUpdated = 1040,
    ApbStatusUpdated = 1041,
    ApbValueUpdated = 1042,
    GateOpenedBriefly = 2006,
};

}  // namespace gk::inline protocol
