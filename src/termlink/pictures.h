#pragma once

#include <optional>

#include "protocol/terminal_images.h"

// A terminal's pictures as bitmap files, and back.

namespace gk::termlink {

/// Nothing unless the bitmap `IsValid`. Its palette does not count: every bit passes as it is.
std::optional<GKTerminalLogo> BitmapToLogo(const GKLogoBitmap& bitmap);

/// A set bit is white.
GKLogoBitmap LogoToBitmap(const GKTerminalLogo& logo);

GKFingerprintImage ToFingerprintImage(const GKRawFingerprintImage& raw);

}  // namespace gk::termlink
