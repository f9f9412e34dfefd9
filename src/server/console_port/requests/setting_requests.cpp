#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"
#include "server/terminals/terminal_registry.h"

namespace gk::server::console_port {
namespace {

ResultCode SetSensor(Request& request) {
    constexpr std::int32_t kFirstFirmwareWithLatentLevels = 1143;
    const NodeId node = request.arguments.ReadSigned();
    auto sensor = request.arguments.ReadPadded<GKSensorSettings>();
    if (request.services.terminals.Get(node).login.firmware < kFirstFirmwareWithLatentLevels) {
        sensor.latent = std::min<std::uint8_t>(sensor.latent, 1);
    }
    return termlink::GKCOM_SetSensor(node, &sensor);
}

/// Whether the request is in the long form and the terminal knows it. Any other has only the beginning.
bool UsesLongSettings(const Request& request) {
    return request.message.GetId() != PVREQ_SET_NODE_TERMINAL &&
           request.services.terminals.Get(request.PeekNode()).model.IsSecondGeneration();
}

ResultCode GetLongSettings(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    GKTerminalSettings2 settings;
    const ResultCode result = UsesLongSettings(request) ? termlink::GKCOM_GetTerminal2(node, &settings)
                                                        : termlink::GKCOM_GetTerminal(node, &settings.basic);
    if (result == kOk) request.payload.AddRecord(settings);
    return result;
}

ResultCode SetSettings(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    const auto settings = request.arguments.ReadPadded<GKTerminalSettings2>();
    const ResultCode result = UsesLongSettings(request) ? termlink::GKCOM_SetTerminal2(node, &settings)
                                                        : termlink::GKCOM_SetTerminal(node, &settings.basic);
    if (result != kOk) return result;
    request.services.terminals.Update(
        node, [&](NodeState& state) { state.login.timeoutSeconds = settings.basic.networkTimeout; });
    return kOk;
}

ResultCode GetTime(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    std::optional<OleDate> now = request.services.clock.LocalNow();
    if (node > kServerNode) {
        GKTerminalTime time;
        request.console.SendBusyNotice(node, Patience::Command);
        if (const ResultCode result = termlink::GKCOM_GetTerminalTime(node, &time); result != kOk) return result;
        now = time.ToDate();
    }
    if (!now) return GKSERVER_ERROR_NODEERROR;
    request.payload.AddRecord(*now);
    return kOk;
}

OleDate PeekWantedTime(const Request& request) {
    msg::CNetReader arguments = request.Peek();
    arguments.ReadNumber();
    const auto date = arguments.ReadPadded<OleDate>();
    return date.Days() == 0 ? request.services.clock.LocalNow() : date;
}

ResultCode SetTime(Request& request) {
    const OleDate date = PeekWantedTime(request);
    if (!date.IsValid()) return kBadRequest;
    const auto time = GKTerminalTime::From(date);
    return termlink::GKCOM_SetTerminalTime(request.PeekNode(), &time, /*wait=*/true);
}

void AboutTime(const Request& request, ActionEntry& entry) {
    entry.detail = fmt::format("(NodeID:{}/Time:{})", request.PeekNode(), PeekWantedTime(request).ToString());
}

struct MenuArguments {
    NodeId node = 0;
    std::uint32_t menu = 0;
    std::uint32_t count = 0;

    static MenuArguments Read(msg::CNetReader& arguments) {
        return {.node = arguments.ReadSigned(), .menu = arguments.ReadNumber(), .count = arguments.ReadNumber()};
    }
    bool HasValidCount() const { return count >= 1 && count <= kMaxCustomMenuItems; }
};

ResultCode CountMenuItems(Request& request) {
    const auto asked = MenuArguments::Read(request.arguments);
    std::uint32_t count = 0;
    const ResultCode result = termlink::GKCOM_GetTerminal_CustomMenuSize2(asked.node, &count, asked.menu);
    if (result == kOk) request.payload.Add(msg::NetDataType::Long, count);
    return result;
}

ResultCode GetMenu(Request& request) {
    const auto asked = MenuArguments::Read(request.arguments);
    if (!asked.HasValidCount()) return GKCOMSVR_ERR_INVALID_PARAM;
    std::vector<GKCustomMenuItem> items(asked.count);
    const ResultCode result =
        termlink::GKCOM_GetTerminal_CustomMenu2(asked.node, asked.count, items.data(), asked.menu);
    if (result == kOk) request.payload.AddRecords(items);
    return result;
}

ResultCode SetMenu(Request& request) {
    const auto asked = MenuArguments::Read(request.arguments);
    const auto items = request.arguments.ReadPadded<std::array<GKCustomMenuItem, kMaxCustomMenuItems>>();
    if (!asked.HasValidCount()) return GKCOMSVR_ERR_INVALID_PARAM;
    return termlink::GKCOM_SetTerminal_CustomMenu2(asked.node, asked.count, items.data(), asked.menu);
}

constexpr LogRule SettingLog(SystemAction action, Describer describe = AboutNode) {
    return {LogKind::TerminalOption, SystemCategory::Terminal, action, describe};
}

constexpr Route ReadingRoute(ConsoleRequestId id, Handler handle) {
    return {.id = id, .gates = {ValidNode}, .busy = Patience::Command, .handle = handle};
}

constexpr Route SettingsRoute(ConsoleRequestId id) {
    return {.id = id,
            .gates = {ValidNode, NoUserUpdate},
            .hold = Hold::UntilReply,
            .busy = Patience::Command,
            .handle = SetSettings,
            .log = SettingLog(SystemAction::TerminalOptionsUpdated)};
}

constexpr Route kRoutes[] = {
    ReadingRoute(PVREQ_GET_NODE_SENSOR, Get<termlink::GKCOM_GetSensor>),
    ReadingRoute(PVREQ_GET_NODE_TERMINAL, Get<termlink::GKCOM_GetTerminal>),
    ReadingRoute(PVREQ_GET_NODE_TERMINAL2, GetLongSettings),
    ReadingRoute(PVREQ_GET_NODE_LOGO, Get<termlink::GKCOM_GetLogo>),
    SettingsRoute(PVREQ_SET_NODE_TERMINAL),
    SettingsRoute(PVREQ_SET_NODE_TERMINAL2),
    {.id = PVREQ_SET_NODE_SENSOR,
     .gates = {ValidNode},
     .busy = Patience::Command,
     .handle = SetSensor,
     .log = SettingLog(SystemAction::SensorUpdated)},
    {.id = PVREQ_SET_NODE_LOGO,
     .gates = {ValidNode},
     .hold = Hold::UntilReply,
     .busy = Patience::Command,
     .handle = Put<termlink::GKCOM_SetLogo>,
     .log = SettingLog(SystemAction::LogoUpdated)},
    {.id = PVREQ_GET_NODE_CURRENT_TIME, .handle = GetTime},
    {.id = PVREQ_SET_NODE_CURRENT_TIME,
     .gates = {ValidNode},
     .hold = Hold::UntilReply,
     .busy = Patience::Command,
     .handle = SetTime,
     .log = SettingLog(SystemAction::TerminalTimeUpdated, AboutTime)},
    {.id = PVREQ_GET_CUSTOM_MENU_CNT2, .handle = CountMenuItems},
    {.id = PVREQ_GET_CUSTOM_MENU2, .handle = GetMenu},
    {.id = PVREQ_SET_CUSTOM_MENU2, .handle = SetMenu},
};

}  // namespace

std::span<const Route> SettingRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
