#include <algorithm>
#include <utility>

#include "sdk/automation/conversions.h"
#include "sdk/engine/run.h"
#include "sdk/node_info.h"

namespace gk::sdk {
namespace {

/// More can be asked for than can be stored.
constexpr std::int32_t kMostMenuItemsToRead = 20;

CCallRule MenuRule(ConsoleRequestId request, NodeId node, std::int32_t menu) {
    return CCallRule(request).Check(IsValidNodeId(node) && menu >= 0 && std::cmp_less(menu, kCustomMenuCount));
}

}  // namespace

ResultCode CNodeInfo::ControlGate2(NodeId node, GateCommand command, std::int32_t option) {
    m_counts = {};
    const bool valid = node >= 0 && IsGateCommand(command) && (option == 0 || option == 1);
    return Send(m_engine, CCallRule(PVREQ_CONTROL_GATE2).Check(valid), node, command, option);
}

ResultCode CNodeInfo::UpdateAPBValue(NodeId node, std::int32_t zone, std::int32_t secondZone) {
    return Send(m_engine, PVREQ_UPDATE_APB_VALUE, node, zone, secondZone);
}

ResultCode CNodeInfo::GetCustomMenuCnt2(NodeId node, std::int32_t& menuSize, std::int32_t menu) {
    return Run(m_engine, MenuRule(PVREQ_GET_CUSTOM_MENU_CNT2, node, menu), [&](CSdkRequestEngine& engine) {
        return engine.Call(PVREQ_GET_CUSTOM_MENU_CNT2, node, menu).Read(menuSize);
    });
}

ResultCode CNodeInfo::GetCustomMenu2(NodeId node, std::int32_t menuSize, std::vector<GKCustomMenuItem>& items,
                                     std::int32_t menu) {
    const auto rule =
        MenuRule(PVREQ_GET_CUSTOM_MENU2, node, menu).Check(menuSize >= 1 && menuSize <= kMostMenuItemsToRead);
    return Run(m_engine, rule, [&](CSdkRequestEngine& engine) {
        return engine.Call(PVREQ_GET_CUSTOM_MENU2, node, menu, menuSize).ReadWith([&](msg::CNetReader& reply) {
            auto arrived = reply.ReadAll<GKCustomMenuItem>();
            arrived.resize(std::min<std::size_t>(arrived.size(), menuSize));
            if (reply.Ok()) items = std::move(arrived);
            return reply.Ok();
        });
    });
}

ResultCode CNodeInfo::SetCustomMenu2(NodeId node, std::int32_t menuSize, std::span<const GKCustomMenuItem> items,
                                     std::int32_t menu) {
    const bool fits =
        menuSize >= 1 && std::cmp_less_equal(menuSize, std::min<std::size_t>(items.size(), kMaxCustomMenuItems));
    return RunCounted(
        m_engine, MenuRule(PVREQ_SET_CUSTOM_MENU2, node, menu).Check(fits), [&](CSdkRequestEngine& engine) {
            return engine
                .Call(PVREQ_SET_CUSTOM_MENU2, node, menu, menuSize, ByteSpan(JoinRecords(items.first(menuSize))))
                .Result();
        });
}

ResultCode CNodeInfo::EntrymenuEnrolluser(NodeId node, TextArgument userId) {
    return RunCounted(
        m_engine, CCallRule(PVREQ_ENTRYMENU_ENROLL_USER).Check(userId.Given()),
        [&](CSdkRequestEngine& engine) { return engine.Call(PVREQ_ENTRYMENU_ENROLL_USER, node, userId).Result(); });
}

}  // namespace gk::sdk
