#pragma once

#include <cstddef>
#include <cstdint>

namespace gk::sdk {

/// How a fingerprint image is written to a file. Another value gives `GKPVAPI_ERROR_INVALIDIMGTYPE`.
enum class ImageFormat : std::int32_t {
    Raw = 1,     ///< One byte for each pixel, rows from the top.
    Bitmap = 2,  ///< 8 bits, with a grey palette.
    Jpeg = 3,
    Verbatim = 4,  ///< The bytes as they came, which for an image is the same as `Raw`.
};

struct ImageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    /// 0 unless both sides are positive.
    constexpr std::size_t PixelCount() const {
        return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
    }
};

}  // namespace gk::sdk
