#include "sdk/engine/image_files.h"

#include <array>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/file.h"
#include "protocol/terminal_images.h"
#include "sdk/engine/jpeg.h"

namespace gk::sdk {
namespace {

constexpr std::uint32_t kGreyLevels = 256;

Bytes EncodeBitmap(const GreyImage& image) {
    constexpr std::size_t kRowAlignment = 4;
    constexpr std::uint32_t kPixelOffset = sizeof(BitmapHeaders) + kGreyLevels * sizeof(BitmapColour);
    const auto width = static_cast<std::size_t>(image.size.width);
    const std::size_t paddedWidth = (width + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const auto imageSize = static_cast<std::uint32_t>(paddedWidth * image.size.height);

    Bytes file;
    file.reserve(kPixelOffset + imageSize);
    Append(file, AsBytes(BitmapHeaders{.fileSize = kPixelOffset + imageSize,
                                       .pixelOffset = kPixelOffset,
                                       .width = image.size.width,
                                       .height = image.size.height,
                                       .bitsPerPixel = 8,
                                       .imageSize = imageSize,
                                       .coloursUsed = kGreyLevels,
                                       .importantColours = kGreyLevels}));
    for (std::uint32_t level = 0; level < kGreyLevels; ++level) {
        Append(file, AsBytes(BitmapColour::Grey(static_cast<std::uint8_t>(level))));
    }
    for (std::int32_t row = image.size.height - 1; row >= 0; --row) {
        Append(file, ByteSpan(image.pixels).subspan(row * width, width));
        file.resize(file.size() + paddedWidth - width);
    }
    return file;
}

Bytes ReadUpTo(const Path& path, std::size_t limit) {
    const CDescriptor file = OpenFile(path, O_RDONLY);
    Bytes content;
    std::array<std::uint8_t, 64 * 1024> block;
    while (content.size() < limit) {
        const ssize_t count = read(file.Get(), block.data(), std::min(block.size(), limit - content.size()));
        if (count == 0) break;
        if (count < 0 && errno != EINTR) ThrowSystemError(path.string());
        if (count > 0) Append(content, ByteSpan(block).first(count));
    }
    return content;
}

}  // namespace

ResultCode SdkReadFile(std::string_view path, std::size_t limit, Bytes& content) {
    try {
        content = ReadUpTo(path, limit);
        return kOk;
    } catch (const std::system_error&) {
        return GKPVAPI_ERROR_INVALIDIMGPATH;
    }
}

ResultCode ReadRawImage(std::string_view path, GreyImage& image) {
    if (const ResultCode code = SdkReadFile(path, image.size.PixelCount(), image.pixels)) return code;
    return image.pixels.size() == image.size.PixelCount() ? kOk : GKPVAPI_ERROR_INVALIDIMGAEFORMAT;
}

ResultCode SdkCheckLogoBitmap(ByteSpan file) {
    const bool valid = file.size() == sizeof(GKLogoBitmap) && ReadPaddedRecord<GKLogoBitmap>(file).IsValid();
    return valid ? kOk : GKPVAPI_ERROR_INVALIDIMGAEFORMAT;
}

ResultCode ReadLogoFile(std::string_view path, Bytes& logo) {
    // One byte more than a logo has shows a file that is too long.
    if (const ResultCode code = SdkReadFile(path, sizeof(GKLogoBitmap) + 1, logo)) return code;
    return SdkCheckLogoBitmap(logo);
}

ResultCode WriteRawFile(std::string_view path, ByteSpan content) {
    try {
        WriteAll(OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC, kOrdinaryFile), BytesAsText(content), path);
        return kOk;
    } catch (const std::system_error&) {
        return GKPVAPI_ERROR_INVALIDIMGPATH;
    }
}

ResultCode SdkWriteImageFile(std::string_view path, const GreyImage& image, ImageFormat format) {
    switch (format) {
        case ImageFormat::Raw:
        case ImageFormat::Verbatim: return WriteRawFile(path, image.pixels);
        case ImageFormat::Bitmap: return WriteRawFile(path, EncodeBitmap(image));
        case ImageFormat::Jpeg: {
            const std::optional<Bytes> file = EncodeJpeg(image);
            return file ? WriteRawFile(path, *file) : GKPVAPI_ERROR_INVALIDIMGAEFORMAT;
        }
    }
    return GKPVAPI_ERROR_INVALIDIMGTYPE;
}

}  // namespace gk::sdk
