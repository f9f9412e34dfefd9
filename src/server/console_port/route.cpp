#include "server/console_port/route.h"

#include <fmt/core.h>

#include "server/core/options.h"

namespace gk::server::console_port {

ResultCode ValidNode(const Request& request) {
    return IsValidNodeId(request.PeekNode()) ? kOk : GKSERVER_ERROR_INVALID_NODEID;
}

ResultCode NoUserUpdate(const Request& request) {
    return request.services.gates.IsMemoryLocked();
}

ResultCode NoDeletionRun(const Request& request) {
    return request.services.gates.IsDeletionRunActive() ? GKSERVER_ERROR_LOCKED_MEM : kOk;
}

ResultCode NoPagingInDeletionRun(const Request& request) {
    msg::CNetReader arguments = request.Peek();
    arguments.ReadBuffer();
    const std::uint32_t firstRow = arguments.ReadNumber();
    return firstRow == 0 ? kOk : NoDeletionRun(request);
}

ResultCode FingersFitTerminals(const Request& request) {
    constexpr auto kFingers = static_cast<std::int32_t>(GKFingerprintBlock::kFingers);
    return request.services.options.Get().fingercnt > kFingers ? GKSERVER_ERROR_FIRMWAREFINGERCNT : kOk;
}

void AboutNode(const Request& request, ActionEntry& entry) {
    entry.detail = NodeDetail(request.PeekNode());
}

void AboutUser(const Request& request, ActionEntry& entry) {
    entry.detail = UserDetail(request.Peek().ReadText());
}

void AboutNodeAndUser(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    const NodeId node = arguments.ReadSigned();
    entry.detail = fmt::format("(NodeID:{}/UserID:{})", node, arguments.ReadText());
}

std::string NodeDetail(NodeId node) {
    return fmt::format("(NodeID:{})", node);
}

std::string UserDetail(std::string_view userId) {
    return fmt::format("(UserID:{})", userId);
}

}  // namespace gk::server::console_port
