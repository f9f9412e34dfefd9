#include "platform/settings.h"
#include "protocol/setting_names.h"
#include "server/console_port/route.h"
#include "server/terminals/terminal_registry.h"

namespace gk::server::console_port {
namespace {

ResultCode Upload(Request& request) {
    FirmwareChunk chunk{.totalSize = request.arguments.ReadNumber(), .offset = request.arguments.ReadNumber()};
    const std::uint32_t size = request.arguments.ReadNumber();
    const ByteSpan bytes = request.arguments.ReadBuffer();
    if (bytes.size() < size) return GKSERVER_ERROR_DOWNLOADFIRMWARE;
    chunk.bytes = bytes.first(size);
    return request.firmware.Upload(request.console.Id(), chunk);
}

/// Read for each download, so that it can be tuned without a restart.
std::uint32_t TerminalChunkSize(const CHome& home) {
    try {
        const std::int32_t size = CSettings::Load(home).Get(GK_CHUNKSIZE_TERMINAL);
        return size > 0 ? size : GK_CHUNKSIZE_TERMINAL.fallback;
    } catch (const CSettingsError&) {
        return GK_CHUNKSIZE_TERMINAL.fallback;
    }
}

ResultCode Download(Request& request) {
    const NodeId node = request.PeekNode();
    const std::uint32_t chunkSize = TerminalChunkSize(request.services.home);
    const termlink::GKProgressTarget* target = request.console.ProgressTarget();
    const bool extended = request.services.terminals.Get(node).model.HasExtendedFirmware();

    return request.firmware.Transfer(request.console.Id(), [&](ByteSpan image) {
        request.console.SendBusyNotice(node, Patience::LongCommand);
        return request.message.GetId() == PVREQ_UPDATE_FIRMWARE_TO_NODE_EX
                   ? termlink::GKCOM_UpdateFirmwareEx(node, image.data(), image.size(), chunkSize, target, extended)
                   : termlink::GKCOM_UpdateFirmware(node, image.data(), image.size(), chunkSize, target);
    });
}

ResultCode End(Request& request) {
    return request.firmware.End(request.console.Id());
}

constexpr LogRule FirmwareLog(SystemAction action, Describer describe = nullptr) {
    return {LogKind::Firmware, SystemCategory::Terminal, action, describe};
}

constexpr Route DownloadRoute(ConsoleRequestId id) {
    return {.id = id,
            .gates = {ValidNode},
            .hold = Hold::UntilReply,
            .handle = Download,
            .log = FirmwareLog(SystemAction::FirmwareDownloaded, AboutNode)};
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_UPLOAD_FIRMWARE_TO_SERVER, .handle = Upload, .log = FirmwareLog(SystemAction::FirmwareUploaded)},
    DownloadRoute(PVREQ_UPDATE_FIRMWARE_TO_NODE),
    DownloadRoute(PVREQ_UPDATE_FIRMWARE_TO_NODE_EX),
    {.id = PVREQ_END_UPDATE_FIRMWARE, .handle = End, .log = FirmwareLog(SystemAction::FirmwareEnded)},
};

}  // namespace

std::span<const Route> FirmwareRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
