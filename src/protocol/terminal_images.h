#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "protocol/bitmap_headers.h"

// The pictures that terminals show and take.

namespace gk::inline protocol {

inline constexpr int kLogoWidth = 80;
inline constexpr int kLogoHeight = 32;

/// The logo as a terminal holds it: top row first, eight pixels to a byte, the leftmost in the highest bit.
using GKTerminalLogo = std::array<std::uint8_t, kLogoWidth / 8 * kLogoHeight>;

/// The logo as a monochrome bitmap file.
struct GKLogoBitmap {
    BitmapHeaders headers;
    std::array<BitmapColour, 2> palette{};
    std::array<std::array<std::uint8_t, 12>, kLogoHeight> rows{};

    /// Whether the headers describe an uncompressed picture of the logo's size and depth.
    constexpr bool IsValid() const {
        constexpr BitmapHeaders kUsual;
        return headers.signature == kUsual.signature && headers.infoSize == kUsual.infoSize &&
               headers.compression == 0 && headers.bitsPerPixel == 1 && headers.width == kLogoWidth &&
               headers.height == kLogoHeight;
    }
};
static_assert(sizeof(GKLogoBitmap) == 446 && offsetof(GKLogoBitmap, rows) == 62);

/// The small grey picture of a finger, as a terminal sends it.
struct GKRawFingerprintImage {
    static constexpr int kWidth = 130;
    static constexpr int kHeight = 150;

    std::uint32_t unused = 0;
    std::array<std::array<std::uint8_t, kWidth>, kHeight> rows{};
};
static_assert(sizeof(GKRawFingerprintImage) == 19'504);

/// The same picture as a bitmap file.
struct GKFingerprintBitmap {
    BitmapHeaders headers;
    std::array<BitmapColour, 256> palette{};
    std::array<std::array<std::uint8_t, 132>, GKRawFingerprintImage::kHeight> rows{};
};
static_assert(sizeof(GKFingerprintBitmap) == 20'878 && offsetof(GKFingerprintBitmap, rows) == 1078);

struct GKFingerprintImage {
    std::uint32_t length = sizeof(GKFingerprintBitmap);
    GKFingerprintBitmap file;
    std::array<std::uint8_t, 2> padding{};
};

/// The full picture of a terminal's sensor, one grey byte for each pixel.
struct GKTerminalImage {
    static constexpr int kWidth = 248;
    static constexpr int kHeight = 292;
    using Pixels = std::array<std::uint8_t, kWidth * kHeight>;

    std::uint32_t length = 0;
    Pixels pixels{};
};
static_assert(sizeof(GKTerminalImage) == 72'420);

}  // namespace gk::inline protocol
