#pragma once

#include <cstdint>

// The ids of the messages on the terminal port. Whichever side starts an exchange ends its message with a tag, and
// the other side ends its answer with the same tag.

namespace gk::inline protocol {

/// What the server asks of a terminal. The reply begins with the terminal's result code.
enum class TerminalCommand : std::uint32_t {
    RegisterUser = 0x10000001,
    GetUser = 0x10000002,
    GetUserProperty = 0x10000003,
    UpdateUserProperty = 0x10000004,
    UpdateUserFingerprint = 0x10000005,
    UpdateUserPassword = 0x10000006,
    UpdateUserPrivilege = 0x10000007,
    UpdateUserAuthType = 0x10000008,
    UpdateUserGroup = 0x10000009,
    UpdateUserCard = 0x1000000A,
    DeleteUser = 0x1000000B,
    DeleteAllUsers = 0x1000000C,
    GetUserCount = 0x1000000D,
    GetUserList = 0x1000000E,
    UpdateUserTimezoneCode = 0x1000000F,
    RegisterCardUser = 0x10000010,
    RegisterCommand = 0x10000011,

    SetInitInfo = 0x10000020,
    SetSettings = 0x10000021,
    SetSensor = 0x10000022,
    SetTime = 0x10000023,
    SetLogo = 0x10000024,
    SetStatus = 0x10000025,
    SetTimezones = 0x10000027,
    SetTimezones2 = 0x10000028,
    SetSettings2 = 0x10000029,

    GetInitInfo = 0x10000030,
    GetSettings = 0x10000031,
    GetSensor = 0x10000032,
    GetTime = 0x10000033,
    GetLogo = 0x10000034,
    GetStatus = 0x10000035,
    GetImage = 0x10000036,
    GetTimezones = 0x10000037,
    GetApbValue = 0x10000038,
    GetTimezones2 = 0x10000039,
    GetSettings2 = 0x10000040,

    SetLanguage = 0x10000041,
    SetUseVoice = 0x10000042,
    SetUseBeep = 0x10000043,
    SetDoorOpenTime = 0x10000044,
    SetDoorOpenWarningTime = 0x10000045,
    SetEncType = 0x10000046,
    SetUseLog = 0x10000047,
    SetUseRF = 0x10000048,
    SetUseWiegand = 0x10000049,
    SetTerminalMode = 0x1000004A,
    SetDaysAllowed = 0x1000004B,
    SetTimeAllowed = 0x1000004C,
    SetNetworkTimeout = 0x1000004D,
    SetTimezoneCode = 0x1000004E,

    SetGain = 0x10000051,
    SetBrightness = 0x10000052,
    SetContrast = 0x10000053,
    SetVerifyLevel = 0x10000054,
    SetIdentifyLevel = 0x10000055,
    SetUseLatent = 0x10000056,
    SetCaptureTime = 0x10000057,
    SetApbValue = 0x10000058,

    Format = 0x10000061,
    GetFirmwareVersion = 0x10000062,
    BeginFirmware = 0x10000063,
    FirmwareChunk = 0x10000064,
    InstallFirmware = 0x10000065,
    ControlGate = 0x10000066,
    GetLogCount = 0x10000068,
    GetLog = 0x10000069,
    ControlGate2 = 0x1000006A,

    BeginDebugImages = 0x10000101,
    DebugImageBlock = 0x10000102,
    EndDebugImages = 0x10000103,
    InstallExtendedFirmware = 0x10000104,

    DisplayFirstImage = 0x10000200,
    DisplaySecondImage = 0x10000201,
    SetCustomMenu = 0x10000208,
    GetCustomMenu = 0x10000209,
    GetCustomMenuSize = 0x10000210,
    GetUserCard = 0x10000300,
    SetMinuteTable = 0x10000303,
    GetMinuteTable = 0x10000304,
    EnrollFromMenu = 0x10000501,
};

/// What a terminal sends on its own.
enum class TerminalRequest : std::uint32_t {
    Login = 0x10010071,
    Log = 0x10010072,
    Status = 0x10010073,
    Disconnect = 0x10010074,
    Login2 = 0x10010076,
    Authenticate = 0x10010080,
    CheckUserExist = 0x10010081,
    UserEnrolled = 0x10010082,
    GetUserInfo = 0x10010083,
    CancelAuthentication = 0x10010084,
    CheckApb = 0x10010085,
    UserEnrolled3 = 0x10010086,
    FingerprintNotice = 0x10010087,
    GetUserInfo2 = 0x10010088,
    MenuEnroll = 0x10010089,
    UserEnrolledWithImage = 0x10010091,
    FingerprintImage = 0x10010092,
    UserEnrolled2 = 0x10010095,
    AuthImageDump = 0x10010100,
    GetCustomMessage = 0x10010204,
    CheckApb2 = 0x10010211,
    UserValueNotice = 0x10010301,
    Login3 = 0x30010071,
};

/// Server to terminal, without elements: the search for its fingerprint is still running.
inline constexpr std::uint32_t kAuthenticatingNotice = 0x10000090;

/// In place of a result code: the user has no custom message.
inline constexpr std::uint32_t kNoCustomMessage = 1;

/// Set in the id of everything that a terminal sends.
inline constexpr std::uint32_t kFromTerminalBit = 0x00010000;

constexpr std::uint32_t ReplyId(TerminalCommand command) {
    return static_cast<std::uint32_t>(command) | kFromTerminalBit;
}

constexpr std::uint32_t AnswerId(TerminalRequest request) {
    if (request == TerminalRequest::Login3) request = TerminalRequest::Login2;
    if (request == TerminalRequest::UserEnrolled2) request = TerminalRequest::UserEnrolled;
    return static_cast<std::uint32_t>(request) & ~kFromTerminalBit;
}

}  // namespace gk::inline protocol
