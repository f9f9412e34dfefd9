#include <algorithm>
#include <array>
#include <span>

#include "protocol/console_requests.h"
#include "termlink/command.h"
#include "termlink/terminal_link.h"

namespace gk::termlink {
namespace {

using enum TerminalCommand;
using msg::CNetReader;

constexpr std::size_t kDebugBlockSize = 4096;
constexpr std::uint32_t kSingleDebugImage = 1;
constexpr std::size_t kDebugImagesInSet = 3;

/// Tells the host which chunk comes next, and the console to keep waiting.
void AnnounceChunk(std::uint32_t number, const GKProgressTarget* target, std::optional<std::uint32_t> wait) {
    const CallbackSlots slots = CGKComSvrApp::Instance().Callbacks().Slots();
    if (slots.OnFirmwareProgress) slots.OnFirmwareProgress(slots.user, number);
    if (target) SendWorkingNotice(*target, wait);
}

ResultCode DownloadFirmware(NodeId node, ByteSpan image, std::size_t chunkSize, const GKProgressTarget* target) {
    ResultCode result = CCommand(node, BeginFirmware).Number(static_cast<std::uint32_t>(image.size())).Send();
    std::uint32_t number = 1;
    for (; result == kOk && !image.empty(); ++number) {
        const ByteSpan chunk = image.first(std::min(chunkSize, image.size()));
        AnnounceChunk(number, target, kBusyLongWait);
        result = CCommand(node, FirmwareChunk).Number(number).Buffer(chunk).Send();
        image = image.subspan(chunk.size());
    }
    if (result == kOk) AnnounceChunk(number, target, std::nullopt);
    return result;
}

}  // namespace

ResultCode GKCOM_ControlGate(NodeId node, std::uint32_t command) {
    return CCommand(node, ControlGate).Number(command).Send();
}

ResultCode GKCOM_ControlGate2(NodeId node, std::uint32_t command, std::uint32_t option) {
    return CCommand(node, ControlGate2).Number(command).Number(option).Send();
}

ResultCode GKCOM_GetFirmwareVer(NodeId node, std::uint32_t* version) {
    return CCommand(node, GetFirmwareVersion).FetchNumber(version);
}

ResultCode GKCOM_GetTerminalLogCount(NodeId node, std::uint32_t* count) {
    return CCommand(node, GetLogCount).FetchNumber(count);
}

ResultCode GKCOM_GetTerminalLog(NodeId node, std::uint32_t first, std::uint32_t wanted, std::uint32_t* count,
                                GKTerminalEvent* events) {
    return CCommand(node, GetLog).Require(count).Number(first).Number(wanted).FetchList(events, wanted, count);
}

ResultCode GKCOM_FormatTerminal(NodeId node, const GKProgressTarget* target) {
    return CCommand(node, Format).WatchedBy(target).Send();
}

ResultCode GKCOM_UpdateFirmware(NodeId node, const std::uint8_t* image, std::uint32_t size, std::uint32_t chunkSize,
                                const GKProgressTarget* target) {
    return GKCOM_UpdateFirmwareEx(node, image, size, chunkSize, target, false);
}

ResultCode GKCOM_UpdateFirmwareEx(NodeId node, const std::uint8_t* image, std::uint32_t size, std::uint32_t chunkSize,
                                  const GKProgressTarget* target, bool extended) {
    if (!image || size == 0 || chunkSize == 0) return GKCOMSVR_ERR_INVALID_PARAM;
    const ResultCode result = Guarded([&] { return DownloadFirmware(node, {image, size}, chunkSize, target); });
    if (result != kOk) return result;
    return CCommand(node, extended ? InstallExtendedFirmware : InstallFirmware).WatchedBy(target).Send();
}

ResultCode GKCOM_GetImage(NodeId node, GKTerminalImage* image) {
    return CCommand(node, GetImage).Require(image).Send([&](CNetReader& reader) {
        const ByteSpan pixels = reader.ReadBuffer();
        const ResultCode result = TakeRecord(pixels, image->pixels);
        if (result == kOk) image->length = static_cast<std::uint32_t>(pixels.size());
        return result;
    });
}

ResultCode GKCOM_DisplayImage(NodeId node, GKTerminalImage* image, std::int32_t which) {
    if (!image) return GKCOMSVR_ERR_INVALID_PARAM;
    const ResultCode result = CCommand(node, which != 0 ? DisplayFirstImage : DisplaySecondImage).Fetch(&image->pixels);
    if (result == kOk) image->length = sizeof image->pixels;
    return result;
}

ResultCode GKCOM_DebugImgSendStart(NodeId node, std::uint32_t value) {
    return CCommand(node, BeginDebugImages).Number(value).Send();
}

ResultCode GKCOM_DebugImgSend(NodeId node, std::uint32_t kind, const GKTerminalImage* images) {
    if (!images) return GKCOMSVR_ERR_INVALID_PARAM;
    ResultCode firstFailure = kOk;
    std::uint32_t index = 0;
    for (const GKTerminalImage& image : std::span(images, kind == kSingleDebugImage ? 1 : kDebugImagesInSet)) {
        for (std::size_t offset = 0; offset < image.pixels.size(); offset += kDebugBlockSize) {
            const auto block =
                ReadPaddedRecord<std::array<std::uint8_t, kDebugBlockSize>>(ByteSpan(image.pixels).subspan(offset));
            const ResultCode result = CCommand(node, DebugImageBlock).Number(index++).Buffer(block).Send();
            if (firstFailure == kOk) firstFailure = result;
        }
    }
    return firstFailure;
}

ResultCode GKCOM_DebugImgSendEnd(NodeId node) {
    return CCommand(node, EndDebugImages).Send();
}

}  // namespace gk::termlink
