#pragma once

#include <cstdint>
#include <optional>

namespace gk::inline protocol {

/// What a user must present. The low bits are the factors; 128 added to a pair accepts either of the two.
enum class AuthType : std::uint8_t {
    None = 0,
    Fingerprint = 1,
    Password = 2,
    FingerprintAndPassword = 3,
    Card = 4,
    FingerprintAndCard = 5,
    PasswordAndCard = 6,
    FingerprintPasswordAndCard = 7,
    FingerprintOrPassword = 131,
    FingerprintOrCard = 133,
    PasswordOrCard = 134,
};

constexpr bool IsValidAuthType(std::int64_t value) {
    return (value >= 1 && value <= 7) || value == 131 || value == 133 || value == 134;
}

constexpr bool IsValidAuthType(AuthType type) {
    return IsValidAuthType(static_cast<std::int64_t>(type));
}

/// Whether a valid `type` has the `factor`: `Fingerprint`, `Password` or `Card`.
constexpr bool HasFactor(AuthType type, AuthType factor) {
    return IsValidAuthType(type) && (static_cast<int>(type) & static_cast<int>(factor)) != 0;
}

/// What is left of a type at a terminal without a sensor. Nothing when no factor is left.
constexpr std::optional<AuthType> WithoutFingerprint(AuthType type) {
    if (type == AuthType::PasswordOrCard) return type;
    const bool password = HasFactor(type, AuthType::Password);
    if (HasFactor(type, AuthType::Card)) return password ? AuthType::PasswordAndCard : AuthType::Card;
    if (password) return AuthType::Password;
    return std::nullopt;
}

/// The check that a terminal asks the server for. A terminal can send any other number too.
enum class AuthRequestKind : std::uint16_t {
    Fingerprint = 1,
    Password = 2,
    FingerprintAndPassword = 3,  ///< Carries two factors.
    Card = 4,
    AllFactors = 7,  ///< Carries two factors.
    FingerprintAnyTime = 17,
    PasswordAnyTime = 18,
    CardAnyTime = 20,
    Identify = 128,
    IdentifyByPrefix = 129,
    IdentifyInGroup = 130,
};

/// What came of an access, as the terminal logs it and the monitors receive it. Any other number is a failure.
enum class AccessResult : std::int32_t {
    Granted = 0,
    Denied = 2,
    DeniedByServer = 3,
    AuthenticationTimedOut = 4,
    CaptureTimedOut = 5,
    PassBack = 6,
    PassBackByServer = 7,
    SecurePasswordGranted = 8,
    SecurePasswordRefused = 9,
    GrantedAtExitReader = 256,
};

constexpr bool SkipsTimezoneCheck(AuthRequestKind kind) {
    return static_cast<int>(kind) >= 16 && static_cast<int>(kind) <= 31;
}

constexpr bool HasSecondFactor(AuthRequestKind kind) {
    return kind == AuthRequestKind::FingerprintAndPassword || kind == AuthRequestKind::AllFactors;
}

}  // namespace gk::inline protocol
