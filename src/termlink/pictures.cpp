#include "termlink/pictures.h"

#include <algorithm>
#include <cstddef>

namespace gk::termlink {
namespace {

constexpr std::size_t kLogoRowSize = kLogoWidth / 8;
constexpr std::uint8_t kWhite = 0xFF;

/// The size that a fingerprint's file states, and that its readers know: 44 bytes short of the truth.
constexpr std::uint32_t kStatedFingerprintFileSize = 20'834;

}  // namespace

std::optional<GKTerminalLogo> BitmapToLogo(const GKLogoBitmap& bitmap) {
    if (!bitmap.IsValid()) return std::nullopt;
    GKTerminalLogo logo{};
    for (std::size_t row = 0; row < kLogoHeight; ++row) {
        std::copy_n(bitmap.rows[kLogoHeight - 1 - row].begin(), kLogoRowSize, &logo[row * kLogoRowSize]);
    }
    return logo;
}

GKLogoBitmap LogoToBitmap(const GKTerminalLogo& logo) {
    GKLogoBitmap bitmap{.headers = {.fileSize = sizeof(GKLogoBitmap),
                                    .pixelOffset = offsetof(GKLogoBitmap, rows),
                                    .width = kLogoWidth,
                                    .height = kLogoHeight,
                                    .bitsPerPixel = 1},
                        .palette = {BitmapColour::Grey(0), BitmapColour::Grey(kWhite)}};
    for (std::size_t row = 0; row < kLogoHeight; ++row) {
        std::copy_n(&logo[row * kLogoRowSize], kLogoRowSize, bitmap.rows[kLogoHeight - 1 - row].begin());
    }
    return bitmap;
}

GKFingerprintImage ToFingerprintImage(const GKRawFingerprintImage& raw) {
    GKFingerprintImage image;
    GKFingerprintBitmap& file = image.file;
    file.headers = {.fileSize = kStatedFingerprintFileSize,
                    .pixelOffset = offsetof(GKFingerprintBitmap, rows),
                    .width = GKRawFingerprintImage::kWidth,
                    .height = GKRawFingerprintImage::kHeight,
                    .bitsPerPixel = 8,
                    .imageSize = sizeof file.rows,
                    .coloursUsed = static_cast<std::uint32_t>(file.palette.size())};
    for (std::size_t level = 0; level < file.palette.size(); ++level) {
        file.palette[level] = BitmapColour::Grey(static_cast<std::uint8_t>(level));
    }

    // The padded picture is stored back to front, which puts each row's padding at its beginning.
    auto target = file.rows.rbegin();
    for (const auto& row : raw.rows) {
        target->fill(kWhite);
        std::copy(row.begin(), row.end(), target->rbegin());
        ++target;
    }
    return image;
}

}  // namespace gk::termlink
