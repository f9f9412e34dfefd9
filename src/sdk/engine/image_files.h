#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bytes.h"
#include "protocol/result_codes.h"
#include "sdk/image_format.h"

// The files that a caller names. One that cannot be opened, read or written gives `GKPVAPI_ERROR_INVALIDIMGPATH`.

namespace gk::sdk {

/// One byte for each pixel, rows from the top, no padding.
struct GreyImage {
    ImageSize size;
    Bytes pixels;
};

/// Reads the file, or its first `limit` bytes when it is longer.
ResultCode SdkReadFile(std::string_view path, std::size_t limit, Bytes& content);

/// Reads the pixels of `image.size` from a raw file. One that ends early gives `GKPVAPI_ERROR_INVALIDIMGAEFORMAT`.
ResultCode ReadRawImage(std::string_view path, GreyImage& image);

/// Whether the bytes are a logo that terminals accept: a 1-bit uncompressed bitmap file of 80 by 32 pixels.
ResultCode SdkCheckLogoBitmap(ByteSpan file);

/// Reads a file and checks that it is such a logo.
ResultCode ReadLogoFile(std::string_view path, Bytes& logo);

/// Creates or overwrites the file.
ResultCode WriteRawFile(std::string_view path, ByteSpan content);

/// The file is touched only when the image could be put into the format.
ResultCode SdkWriteImageFile(std::string_view path, const GreyImage& image, ImageFormat format);

}  // namespace gk::sdk
