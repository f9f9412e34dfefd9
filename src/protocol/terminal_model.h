#pragma once

#include <cstdint>

#include "platform/export.h"

namespace gk::inline protocol {

/// A terminal's number, from 1 to `kMaxNodeId`.
using NodeId = std::int32_t;
inline constexpr NodeId kMaxNodeId = 255;

constexpr bool IsValidNodeId(std::int64_t node) {
    return node >= 1 && node <= kMaxNodeId;
}

/// The oldest firmware that the server takes with the second and third form of the log-in, and at a registration.
inline constexpr int kFirstFirmwareOfLaterLogins = 2500;

/// What a terminal can do, by the hardware type that it names when it logs in.
class GK_EXPORT CTerminalModel {
public:
    /// The models that the programs tell apart by their hardware type.
    static constexpr std::uint32_t kCommonModel = 0;      ///< Names no model: what every model has.
    static constexpr std::uint32_t kAttendanceModel = 3;  ///< The first whose menu offers the attendance texts.
    static constexpr std::uint32_t kCardModel = 5;        ///< Reads cards and has no fingerprint sensor.
    /// Its sensor tells live fingers; it has card technologies and language sets of its own, no voice, and counts the
    /// builds of its firmware in four digits.
    static constexpr std::uint32_t kLfdModel = 9;

    constexpr explicit CTerminalModel(std::uint32_t hardwareType = 0) : m_type(hardwareType) {}

    constexpr std::uint32_t HardwareType() const { return m_type; }

    /// Either variant of `model`.
    constexpr bool Is(std::uint32_t model) const { return Family() == model; }

    /// How many users it can store when each has `fingerCount` fingers.
    int Capacity(int fingerCount) const;

    /// A card terminal has no sensor and stores no templates.
    bool TakesFingerprints() const;

    /// The 28-byte settings, the second form of the timezone set and anti-passback.
    constexpr bool IsSecondGeneration() const { return m_type >= 2; }

    /// Whether it shows all eight languages; the card model with the newer firmware download does not.
    bool TakesEightLanguages() const;

    /// Whether the texts of its time-and-attendance menu can be edited.
    constexpr bool HasAttendanceMenu() const { return m_type == kAttendanceModel || m_type == 7; }

    /// The first time-and-attendance model with the firmware it came with: the terminal view offers its menu edit
    /// for it alone, and the menu dialog reads its menus as it opens. The other model with such a menu is reached
    /// from the dialog's own list of terminals.
    constexpr bool IsFirstAttendanceModel() const { return m_type == kAttendanceModel; }

    /// The types above 256 are the same models, with the newer way of downloading firmware.
    constexpr bool HasExtendedFirmware() const { return m_type > kExtendedFirmwareBase; }

    /// Whether the model, with this firmware, knows the minute table of the timezones.
    bool CheckTzMinuteSupport(std::int32_t firmware) const;

private:
    static constexpr std::uint32_t kExtendedFirmwareBase = 256;

    /// The type that both variants of a model share.
    constexpr std::uint32_t Family() const { return HasExtendedFirmware() ? m_type - kExtendedFirmwareBase : m_type; }

    std::uint32_t m_type;
};

}  // namespace gk::inline protocol
