#include <limits>
#include <memory>
#include <vector>

#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"
#include "server/core/options.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_list_check.h"

namespace gk::server::console_port {
namespace {

GKTerminalListQuery PeekUserQuery(const Request& request) {
    msg::CNetReader arguments = request.Peek();
    arguments.ReadNumber();
    arguments.ReadNumber();
    return arguments.ReadPadded<GKTerminalListQuery>();
}

ResultCode CountStoredUsers(Request& request) {
    const GKTerminalListQuery query = PeekUserQuery(request);
    std::uint32_t count = 0;
    const ResultCode result = termlink::GKCOM_GetUserCount(request.PeekNode(), &query, &count);
    if (result == kOk) request.payload.AddNumber(count);
    return result;
}

ResultCode ListStoredUsers(Request& request) {
    constexpr std::uint32_t kRoomForNewUsers = 100;
    constexpr std::uint32_t kMaxUsers = std::numeric_limits<decltype(GKTerminalStatus::userCount)>::max();
    const NodeId node = request.PeekNode();
    const GKTerminalListQuery query = PeekUserQuery(request);
    std::uint32_t count = 0;
    ResultCode result = termlink::GKCOM_GetUserCount(node, &query, &count);
    if (result != kOk) return result;
    if (count > kMaxUsers) return GKCOMSVR_ERR_PARAM_OVERFLOW;

    std::vector<GKTerminalUserRow> rows(count + kRoomForNewUsers);
    request.console.SendBusyNotice(node, Patience::Command);
    result = termlink::GKCOM_GetUserList(node, &query, rows.data(), rows.size(), &count);
    if (result != kOk) return result;

    rows.resize(count);
    // What the operator is shown is what the terminal's standing follows.
    if (query.searchType == TerminalUserSearch::All) request.services.userListCheck.Judge(node, rows);
    for (GKTerminalUserRow& row : rows) {
        if (row.level != TerminalUserLevel::Master) row.level = TerminalUserLevel::None;
    }
    request.payload.AddNumber(count).AddRecords(rows);
    return kOk;
}

/// For the commands that erase the terminal alone. The server's links stay.
template <auto Command>
ResultCode Erase(Request& request) {
    return Command(request.PeekNode(), request.console.ProgressTarget());
}

ResultCode Disconnect(Request& request) {
    const NodeId node = request.PeekNode();
    request.services.terminals.Update(node, [](NodeState& state) { state.disconnectRequested = true; });
    return termlink::GKCOM_DisconnectTerminal(node, /*notice=*/true);
}

ResultCode CaptureImage(Request& request) {
    const auto image = std::make_unique<GKTerminalImage>();
    if (const ResultCode result = termlink::GKCOM_GetImage(request.PeekNode(), image.get()); result != kOk)
        return result;

    const std::uint32_t height = image->length / GKTerminalImage::kWidth;
    if (height == 0) return GKTERMINAL_ERR_GET_IMG;
    request.payload.Add(msg::NetDataType::Long, GKTerminalImage::kWidth).Add(msg::NetDataType::Long, height);
    request.payload.Add(ByteSpan(image->pixels).first(std::size_t{height} * GKTerminalImage::kWidth));
    return kOk;
}

/// A door that follows a timezone is not to be moved by the plain command.
ResultCode ControlGate(Request& request) {
    const NodeId node = request.PeekNode();
    if (request.services.terminals.Get(node).model.IsSecondGeneration()) {
        GKTerminalSettings2 settings;
        if (const ResultCode result = termlink::GKCOM_GetTerminal2(node, &settings); result != kOk) return result;
        if (static_cast<std::uint8_t>(settings.useTimezone) == 1) return GKSERVER_ERROR_NODETIMEZONE;
    }
    request.console.SendBusyNotice(node, Patience::Command);
    return Put<termlink::GKCOM_ControlGate>(request);
}

ResultCode ControlGateWithValue(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    const std::uint32_t command = request.arguments.ReadNumber();
    return termlink::GKCOM_ControlGate2(node, command, request.arguments.ReadNumber());
}

void AboutGate(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    entry.detail = NodeDetail(arguments.ReadSigned());
    switch (static_cast<GateCommand>(arguments.ReadNumber())) {
        case GateCommand::Open: entry.action = SystemAction::GateOpened; break;
        case GateCommand::Close: entry.action = SystemAction::GateClosed; break;
        case GateCommand::OpenBriefly: entry.action = SystemAction::GateOpenedBriefly; break;
    }
}

std::string_view PeekUserId(const Request& request) {
    msg::CNetReader arguments = request.Peek();
    arguments.ReadNumber();
    return arguments.ReadText();
}

ResultCode UserIdHasItsLength(const Request& request) {
    const bool fits = std::ssize(PeekUserId(request)) == request.services.options.Get().useridlen;
    return fits ? kOk : GKSERVER_ERROR_INVALIDUSERIDLEN;
}

ResultCode BeginEnrolment(Request& request) {
    return termlink::GKCOM_Entrymenu_EnrollUser(request.PeekNode(), PeekUserId(request));
}

constexpr Route ErasingRoute(ConsoleRequestId id, Handler handle, SystemAction action) {
    return {.id = id,
            .gates = {ValidNode},
            .hold = Hold::UntilReply,
            .busy = Patience::LongCommand,
            .handle = handle,
            .log = LogRule{LogKind::TerminalUser, SystemCategory::Terminal, action, AboutNode}};
}

constexpr LogRule kGateLog{LogKind::Gate, SystemCategory::Terminal, SystemAction::None, AboutGate};

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_NODE_USER_COUNT, .gates = {ValidNode}, .busy = Patience::Command, .handle = CountStoredUsers},
    {.id = PVREQ_GET_NODE_USER_LIST, .gates = {ValidNode}, .busy = Patience::Command, .handle = ListStoredUsers},
    ErasingRoute(PVREQ_FORMAT_NODE, Erase<termlink::GKCOM_FormatTerminal>, SystemAction::TerminalFormatted),
    ErasingRoute(PVREQ_DELETE_ALL_USER_INFO, Erase<termlink::GKCOM_DeleteUserAll>, SystemAction::TerminalUsersDeleted),
    {.id = PVREQ_DISCONNECT_NODE,
     .gates = {ValidNode},
     .hold = Hold::UntilReply,
     .busy = Patience::Command,
     .handle = Disconnect,
     .log = LogRule{LogKind::TerminalConnection, SystemCategory::Terminal, SystemAction::TerminalDropped, AboutNode}},
    {.id = PVREQ_CAPTURE_FP_IMAGE, .gates = {ValidNode}, .busy = Patience::LongCommand, .handle = CaptureImage},
    {.id = PVREQ_CONTROL_GATE, .gates = {ValidNode}, .busy = Patience::Command, .handle = ControlGate, .log = kGateLog},
    {.id = PVREQ_CONTROL_GATE2,
     .gates = {ValidNode},
     .busy = Patience::Command,
     .handle = ControlGateWithValue,
     .log = kGateLog},
    {.id = PVREQ_ENTRYMENU_ENROLL_USER,
     .gates = {ValidNode, UserIdHasItsLength},
     .hold = Hold::UntilReply,
     .handle = BeginEnrolment},
};

}  // namespace

std::span<const Route> DeviceRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
