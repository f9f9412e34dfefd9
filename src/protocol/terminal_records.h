#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/bytes.h"
#include "platform/export.h"
#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/auth_type.h"
#include "protocol/terminal_images.h"

// The records that travel between the server and its terminals. Consoles edit some of them.

namespace gk::inline protocol {

using GKUserID = FixedText<16>;

/// A user's standing at one terminal.
enum class TerminalUserLevel : std::uint8_t { None = 0, Master = 1, Ordinary = 2, Special = 4 };

struct GKUserProperty {
    GKUserID userId;
    TerminalUserLevel level = TerminalUserLevel::None;
    AuthType authType = AuthType::None;
    std::uint16_t groupId = 0;
    FixedText<9> password;  ///< Nine characters fill it: store with `AssignUnterminated`.
    std::uint8_t timezoneCode = 0;
    std::uint16_t padding = 0;
    std::uint32_t cardNumber = 0;

    bool operator==(const GKUserProperty&) const = default;
};
static_assert(sizeof(GKUserProperty) == 36 && offsetof(GKUserProperty, timezoneCode) == 29);

/// Up to 400 bytes with their length: a fingerprint template, or another factor of an authentication.
struct GKTemplateSlot {
    static constexpr std::size_t kCapacity = 400;
    using Data = std::array<std::uint8_t, kCapacity>;

    std::uint16_t length = 0;
    Data data{};

    /// Nothing when the bytes do not fit.
    GK_EXPORT static std::optional<GKTemplateSlot> From(ByteSpan bytes);

    /// Never reaches beyond `data`, whatever `length` says.
    ByteSpan View() const { return {data.data(), std::min<std::size_t>(length, kCapacity)}; }

    bool operator==(const GKTemplateSlot&) const = default;
};

/// A user's templates: slots 0 and 1 hold the two samples of the first finger, 2 and 3 those of the second.
struct GKFingerprintBlock {
    static constexpr std::size_t kFingers = 2;
    static constexpr std::size_t kSamplesPerFinger = 2;

    std::array<GKTemplateSlot, kFingers * kSamplesPerFinger> slot{};

    bool operator==(const GKFingerprintBlock&) const = default;
};
static_assert(sizeof(GKFingerprintBlock) == 1608);

/// What a terminal makes of the keyword is its own affair; only `All` is the same on every model.
enum class TerminalUserSearch : std::uint32_t { All = 1, ByUserId = 2, ByGroup = 3, Masters = 4 };

struct GKTerminalListQuery {
    TerminalUserSearch searchType = TerminalUserSearch::All;
    FixedText<16> keyword;
};
static_assert(sizeof(GKTerminalListQuery) == 20);

/// A row of a terminal's own user list. On the way to a console `level` is `Master` or `None`.
struct GKTerminalUserRow {
    GKUserID userId;
    TerminalUserLevel level = TerminalUserLevel::None;
    AuthType authType = AuthType::None;
    std::uint16_t groupId = 0;
};
static_assert(sizeof(GKTerminalUserRow) == 20);

/// A terminal's clock, in local time.
struct GKTerminalTime {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t padding = 0;

    GK_EXPORT static GKTerminalTime From(OleDate date);

    /// Nothing when the fields name no real moment.
    std::optional<OleDate> ToDate() const { return OleDate::FromFields({year, month, day, hour, minute, second}); }

    bool operator==(const GKTerminalTime&) const = default;
};
static_assert(sizeof(GKTerminalTime) == 8);

using HardwareAddress = std::array<std::uint8_t, 6>;

/// The log-in of the first generation.
struct GKTerminalLogin {
    std::uint8_t nodeId = 0;
    std::uint8_t networkTimeout = 0;  ///< Seconds
    HardwareAddress hardwareAddress{};
    std::uint16_t firmwareVersion = 0;
    std::uint16_t userCount = 0;
    std::uint8_t userIdLength = 0;
    std::uint8_t fingerCount = 0;
    std::array<std::uint8_t, 3> unused{};
    std::uint8_t firmwareMinorVersion = 0;
    std::uint16_t padding = 0;
};
static_assert(sizeof(GKTerminalLogin) == 20 && offsetof(GKTerminalLogin, firmwareMinorVersion) == 17);

struct GKTerminalLogin2 {
    GKTerminalLogin login;
    std::uint32_t hardwareType = 0;
};
static_assert(sizeof(GKTerminalLogin2) == 24);

struct GKTerminalLogin3 {
    std::uint16_t nodeId = 0;
    std::uint8_t networkTimeout = 0;
    HardwareAddress hardwareAddress{};
    std::uint8_t padding1 = 0;
    std::uint16_t firmwareVersion = 0;
    std::uint16_t userCount = 0;
    std::uint8_t userIdLength = 0;
    std::uint8_t fingerCount = 0;
    std::array<std::uint8_t, 3> unused{};
    std::uint8_t padding2 = 0;
    std::uint8_t firmwareMinorVersion = 0;
    std::array<std::uint8_t, 3> padding3{};
    std::uint32_t hardwareType = 0;
    std::uint32_t padding4 = 0;
};
static_assert(sizeof(GKTerminalLogin3) == 32 && offsetof(GKTerminalLogin3, firmwareVersion) == 10 &&
              offsetof(GKTerminalLogin3, firmwareMinorVersion) == 20 && offsetof(GKTerminalLogin3, hardwareType) == 24);

/// The other two forms in the shape of the second. The first has hardware type 1; the third keeps the low byte of
/// its number.
GK_EXPORT GKTerminalLogin2 AsLogin2(const GKTerminalLogin& login);
GK_EXPORT GKTerminalLogin2 AsLogin2(const GKTerminalLogin3& login);

/// How the server sees a terminal. It tells the terminal in the answer to its log-in, and consoles in their lists.
enum class NodeStatus : std::int32_t {
    Normal = 0,
    NotConnected = 1,
    NotRegistered = 2,
    UserIdLengthDiffers = 5,
    FingerCountDiffers = 6,
    HardwareAddressDiffers = 7,
    UserCountDiffers = 8,
    Undecided = 10,
    DatabaseError = 11,
    UserCountUnreadable = 12,
    NumberInUse = 13,
    FirmwareDiffers = 14,
    None = 255,
};

/// The report with which a terminal shows that it is alive.
struct GKTerminalStatus {
    static constexpr std::uint8_t kDoorOpen = 0x1;
    static constexpr std::uint8_t kAlarmRaised = 0x2;

    /// Older firmware sends two numbers in place of this record: the user count and the time-out.
    static constexpr std::uint16_t kFirstFirmware = 1100;

    std::uint8_t statusBits = 0;
    std::uint8_t networkTimeout = 0;
    std::uint16_t userCount = 0;
    std::uint32_t timezoneVersion = 0;
    std::uint32_t wantsAnswer = 0;
    std::uint32_t unused = 0;
};
static_assert(sizeof(GKTerminalStatus) == 16 && offsetof(GKTerminalStatus, wantsAnswer) == 8);

enum class TerminalEventType : std::uint8_t {
    None = 0,
    Access = 1,
    Door = 2,
    Alarm = 3,
    ExitAccess = 4,  ///< At the reader on the door's other side.
    MenuAccess = 5,  ///< With an item of the custom menu in place of a function key.
};

struct GKTerminalEvent {
    static constexpr std::uint8_t kDoorOpened = '0';
    static constexpr std::uint8_t kDoorClosed = '1';
    static constexpr std::uint8_t kAlarmRaised = 'V';
    static constexpr std::uint8_t kAlarmCleared = 'W';

    std::uint32_t index = 0;  ///< The terminal's own number of the event.
    TerminalEventType type = TerminalEventType::None;
    std::uint8_t code = 0;  ///< Of an access, the check that was made; of a door or an alarm, a character.
    std::uint8_t functionKey = 0;
    std::uint8_t result = 0;
    GKUserID userId;
    GKTerminalTime time;

    bool operator==(const GKTerminalEvent&) const = default;
};
static_assert(sizeof(GKTerminalEvent) == 32 && offsetof(GKTerminalEvent, time) == 24);

struct GKAuthRequest {
    AuthRequestKind kind{};
    GKUserID userId;  ///< Or the beginning of an ID, or a group's number in decimal, as the kind says.
};
static_assert(sizeof(GKAuthRequest) == 18);

/// What was presented: a template, the text of a password or the four bytes of a card number.
struct GKAuthData {
    GKTemplateSlot first;
    GKTemplateSlot second;
};
static_assert(sizeof(GKAuthData) == 804);

/// What a terminal saw at an authentication, for diagnosis.
struct GKAuthImageDump {
    std::array<std::uint8_t, 8> header{};
    GKUserID userId;
    GKTerminalImage::Pixels pixels{};
    GKTemplateSlot captured;
};
static_assert(sizeof(GKAuthImageDump) == 72'842);

/// One line of the message that a terminal shows to a user.
struct GKCustomMessage {
    std::uint32_t number = 0;
    FixedText<16> text;
};
using GKCustomMessages = std::array<GKCustomMessage, 5>;
static_assert(sizeof(GKCustomMessages) == 100);

struct GKCustomMenuItem {
    std::int32_t number = 0;  ///< From 1
    FixedText<16> text;

    bool operator==(const GKCustomMenuItem&) const = default;
};
static_assert(sizeof(GKCustomMenuItem) == 20);

/// A terminal has two custom menus: 0 for attendance and 1 for closing time.
inline constexpr std::uint32_t kCustomMenuCount = 2;
inline constexpr std::uint32_t kMaxCustomMenuItems = 10;

enum class GateCommand : std::uint32_t { Open = 1, Close = 2, OpenBriefly = 3 };

constexpr bool IsGateCommand(GateCommand command) {
    return command >= GateCommand::Open && command <= GateCommand::OpenBriefly;
}

struct GKTerminalInitInfo {
    std::uint8_t userIdLength = 0;
    std::uint8_t fingerCount = 0;
    std::uint16_t unused = 0;

    bool operator==(const GKTerminalInitInfo&) const = default;
};
static_assert(sizeof(GKTerminalInitInfo) == 4);

struct GKSensorSettings {
    std::uint8_t gain = 0;
    std::uint8_t brightness = 0;
    std::uint8_t contrast = 0;
    std::uint8_t verifySecurityLevel = 0;
    std::uint8_t identifySecurityLevel = 0;
    std::uint8_t latent = 0;
    std::uint8_t captureTimeout = 0;
    std::uint8_t identifyTimeout = 0;

    bool operator==(const GKSensorSettings&) const = default;
};
static_assert(sizeof(GKSensorSettings) == 8);

struct GKTerminalSettings {
    std::uint8_t language = 0;
    std::uint8_t useVoice = 0;
    std::uint8_t useBeep = 0;
    std::uint8_t doorOpenTime = 0;
    std::uint8_t doorOpenWarningTime = 0;
    std::uint8_t encType = 0;
    std::uint8_t useLog = 0;
    std::uint8_t useRF = 0;
    std::uint8_t useWiegand = 0;
    std::uint8_t useFunction = 0;
    std::uint8_t terminalMode = 0;
    std::uint8_t daysAllowed = 0;  ///< Day n, from 1 to 7, is bit n - 1.
    std::uint8_t timeAllowedFrom = 0;
    std::uint8_t timeAllowedTo = 0;
    std::uint8_t networkTimeout = 0;
    std::uint8_t timezoneCode = 0;

    bool operator==(const GKTerminalSettings&) const = default;
};
static_assert(sizeof(GKTerminalSettings) == 16 && offsetof(GKTerminalSettings, networkTimeout) == 14);

/// The settings of the second generation.
struct GKTerminalSettings2 {
    GKTerminalSettings basic;
    std::int32_t useTimezone = 0;
    std::int32_t useServerAuthentication = 0;
    std::int32_t shortIdLength = 0;

    bool operator==(const GKTerminalSettings2&) const = default;
};
static_assert(sizeof(GKTerminalSettings2) == 28);

}  // namespace gk::inline protocol
