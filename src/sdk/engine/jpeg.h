#pragma once

#include <optional>

#include "sdk/engine/image_files.h"

namespace gk::sdk {

/// A baseline JPEG file of quality 75 with three equal colour components, which every viewer reads. Nothing when the
/// encoder refuses the image.
std::optional<Bytes> EncodeJpeg(const GreyImage& image);

}  // namespace gk::sdk
