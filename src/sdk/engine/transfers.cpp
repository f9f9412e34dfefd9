#include "sdk/engine/transfers.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "protocol/console_requests.h"

namespace gk::sdk {
namespace {

constexpr std::int32_t kLargestNumber = std::numeric_limits<std::int32_t>::max();

}  // namespace

ResultCode FetchRows(const RowLayout* layout, ListWindow window, std::size_t chunkBytes, RowBlock& rows,
                     const std::function<CReply(ListWindow)>& request) {
    if (!layout) return GKPVAPI_ERROR_INVALIDPARAMETER;
    rows = {.layout = layout};
    const auto perRequest =
        static_cast<std::int32_t>(std::clamp<std::size_t>(chunkBytes / layout->size, 1, kLargestNumber));
    const std::int32_t wanted = std::min(window.count, kLargestNumber - window.first);

    ListWindow part{.first = window.first, .count = std::min(perRequest, wanted)};
    while (part.count > 0) {
        const ResultCode code = request(part).ReadWith(
            [&](msg::CNetReader& reply) { return TakeRows(reply, layout->size, part.count, rows.bytes); });
        if (code != kOk) return code;

        const auto done = static_cast<std::int32_t>(rows.Count());
        const std::int32_t received = window.first + done - part.first;
        part = {.first = window.first + done, .count = std::min(perRequest, wanted - done)};
        if (received < part.count || wanted <= perRequest) break;
    }
    return kOk;
}

ResultCode FetchNodeUsers(CRequestTarget& server, NodeId node, const GKTerminalListQuery& query, RowBlock& rows) {
    return server.Call(PVREQ_GET_NODE_USER_LIST, node, 0, query).ReadWith([&](msg::CNetReader& reply) {
        return TakeRows(reply, rows.layout->size, kLargestNumber, rows.bytes);
    });
}

namespace {

/// A file that says it is larger than the server takes is refused before a byte of it is read; one that does not say
/// (a pipe, a device) is read one byte past the limit at most.
ResultCode ReadFirmware(std::string_view path, Bytes& file) {
    constexpr std::size_t kLimit = kMaxFirmwareImageSize;
    std::error_code error;
    const std::filesystem::path name(path);
    if (std::filesystem::is_regular_file(name, error) && std::filesystem::file_size(name, error) > kLimit) {
        return GKPVAPI_ERROR_INVALIDIMGAEFORMAT;
    }
    if (const ResultCode code = SdkReadFile(path, kLimit + 1, file)) return code;
    return file.size() > kLimit ? GKPVAPI_ERROR_INVALIDIMGAEFORMAT : kOk;
}

}  // namespace

ResultCode UploadFirmware(CRequestTarget& server, std::string_view path, std::size_t chunkBytes) {
    Bytes file;
    if (const ResultCode code = ReadFirmware(path, file)) return code;

    for (std::size_t offset = 0; offset < file.size(); offset += chunkBytes) {
        const ByteSpan chunk = ByteSpan(file).subspan(offset, std::min(chunkBytes, file.size() - offset));
        const CReply reply = server.Call(PVREQ_UPLOAD_FIRMWARE_TO_SERVER, file.size(), offset, chunk.size(), chunk);
        if (reply.Result() != kOk) return reply.Result();
    }
    return kOk;
}

ResultCode SendLogo(CRequestTarget& server, NodeId node, std::string_view path) {
    Bytes logo;
    if (const ResultCode code = ReadLogoFile(path, logo)) return code;
    return server.Call(PVREQ_SET_NODE_LOGO, node, ByteSpan(logo)).Result();
}

ResultCode ReceiveLogo(CRequestTarget& server, NodeId node, std::string_view path) {
    Bytes logo;
    const ResultCode code = server.Call(PVREQ_GET_NODE_LOGO, node).Read(logo);
    return code != kOk || logo.empty() ? code : WriteRawFile(path, logo);
}

ResultCode SaveImage(const CReply& reply, const ImageFile& file, ImageSize& size) {
    GreyImage image;
    if (const ResultCode code = reply.Read(image)) return code;
    size = image.size;
    return SdkWriteImageFile(file.path, image, file.format);
}

}  // namespace gk::sdk
