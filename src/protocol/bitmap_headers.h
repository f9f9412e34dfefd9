#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gk::inline protocol {

#pragma pack(push, 1)
/// The file header and the info header with which a bitmap file begins. The palette follows, then the rows of pixels,
/// bottom row first, each padded to a multiple of four bytes.
struct BitmapHeaders {
    std::array<char, 2> signature = {'B', 'M'};
    std::uint32_t fileSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t horizontalResolution = 0;
    std::int32_t verticalResolution = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t importantColours = 0;
};
#pragma pack(pop)
static_assert(sizeof(BitmapHeaders) == 54 && offsetof(BitmapHeaders, width) == 18);

struct BitmapColour {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    static constexpr BitmapColour Grey(std::uint8_t level) { return {level, level, level}; }
};

}  // namespace gk::inline protocol
