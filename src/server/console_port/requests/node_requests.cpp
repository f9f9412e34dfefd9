#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"
#include "server/console_port/scope_fence.h"
#include "server/core/options.h"
#include "server/terminals/terminal_registry.h"
#include "server/terminals/terminal_upkeep.h"
#include "server/users/user_cache.h"
#include "server/users/user_change.h"
#include "server/users/user_distribution.h"

namespace gk::server::console_port {
namespace {

constexpr std::int32_t kAnyPrivilege = 0;

/// Fills those fields of a record or row that only the running server knows.
template <class Row>
void FillLiveFields(const CTerminalRegistry& terminals, Row& row) {
    if (!IsValidNodeId(row.nodeid)) return;
    const NodeState state = terminals.Get(row.nodeid);
    row.status = state.status;
    if constexpr (requires { row.status_ext; }) row.status_ext = state.flags;
    if constexpr (requires { row.hardwareid; }) row.hardwareid = state.model.HardwareType();
    if constexpr (requires { row.ipaddr; }) {
        row.ipaddr = state.ipAddress;
        row.fw_version = state.login.firmware;
        row.fw_minor_version = state.login.firmwareMinor;
    }
}

template <class Row>
void FillRow(const CTerminalRegistry& terminals, MutableByteSpan bytes) {
    AmendRow<Row>(bytes, [&](Row& row) { FillLiveFields(terminals, row); });
}

void FillRowOfType(NodeListType type, const CTerminalRegistry& terminals, MutableByteSpan row) {
    switch (type) {
        case NodeListType::Terminals: return FillRow<GKDB_NODELISTROW>(terminals, row);
        case NodeListType::Links: return FillRow<NodeLinkRow>(terminals, row);
        case NodeListType::SyncQueue: return FillRow<NodeSyncRow>(terminals, row);
        case NodeListType::States: return FillRow<NodeStateRow>(terminals, row);
        case NodeListType::SyncCounts: return;
        case NodeListType::LinkStates: return FillRow<NodeLinkStateRow>(terminals, row);
        case NodeListType::ScopeNames:
        case NodeListType::Names: return FillRow<NodeNameRow>(terminals, row);
        case NodeListType::LinksWithTimezone: return FillRow<NodeLinkTimezoneRow>(terminals, row);
    }
}

ResultCode GetNode(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    GKDB_NODEINFO record;
    ResultCode result = db::GKDB_GetNodeInfo(request.Db(), node, &record, nullptr);
    if (result == kOk) result = request.services.distribution.RefreshNodeSyncFlags(request.Database(), node);
    if (result != kOk) return result;

    FillLiveFields(request.services.terminals, record);
    request.payload.AddRecord(record);
    return kOk;
}

/// A console is shown what the terminals are still owed, so the rows that deliveries have settled go first.
void RemoveSettledRows(const Request& request, NodeListType type) {
    if (type == NodeListType::SyncQueue || type == NodeListType::SyncCounts) {
        request.services.distribution.Rows().RemoveSettled();
    }
}

ResultCode CountNodes(Request& request) {
    const auto query = request.Peek().ReadPadded<GKDB_NODEQUERY>();
    RemoveSettledRows(request, query.listtype);
    const ResultCode result =
        HasScope(query.privid) ? Get<db::GKDB_GetPrivNodeCount>(request) : Get<db::GKDB_GetNodeCount>(request);
    if (result != GKDBSVR_ERR_NODATA_QUERIED || query.listtype != NodeListType::SyncCounts) return result;
    request.payload.Add(msg::NetDataType::Long, 0);
    return kOk;
}

ResultCode ListNodes(Request& request) {
    const auto query = request.arguments.ReadPadded<GKDB_NODEQUERY>();
    RemoveSettledRows(request, query.listtype);
    const auto list = HasScope(query.privid) ? db::GKDB_GetPrivNodeListEx : db::GKDB_GetNodeListEx;
    ListSource source{.rowSize = NodeRowSize(query.listtype)};
    source.fetch = [&](Window window, void* rows, std::int32_t* fetched) {
        return list(request.Db(), &query, window.first, window.count, rows, fetched, nullptr);
    };
    source.amend = [&](MutableByteSpan row) { FillRowOfType(query.listtype, request.services.terminals, row); };
    return AnswerRows(request, Window::Read(request), source);
}

/// A record that was never read from the server has no hardware address, and must not cost the terminal its own.
ResultCode UpdateNode(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    auto record = request.arguments.ReadPadded<GKDB_NODEINFO>();
    CTerminalRegistry& terminals = request.services.terminals;
    if (record.macaddr == HardwareAddress{}) record.macaddr = terminals.Get(node).registeredAddress;

    const ResultCode result = db::GKDB_UpdateNodeInfo(request.Db(), node, &record, nullptr, db::kCommit);
    if (result == kOk) terminals.Update(node, [&](NodeState& state) { state.registeredAddress = record.macaddr; });
    return result;
}

void PublishStatus(const Services& services, NodeId node) {
    const NodeState state = services.terminals.Get(node);
    services.events.SendNodeStatusEvent(node, state.status, state.flags);
}

GKDB_NODEINFO PeekNewNode(const Request& request) {
    msg::CNetReader arguments = request.Peek();
    arguments.ReadNumber();
    return arguments.ReadPadded<GKDB_NODEINFO>();
}

ResultCode ValidNewNode(const Request& request) {
    return IsValidNodeId(PeekNewNode(request).nodeid) ? kOk : GKSERVER_ERROR_INVALID_NODEID;
}

void AboutNewNode(const Request& request, ActionEntry& entry) {
    entry.detail = NodeDetail(PeekNewNode(request).nodeid);
}

NodeStatus StatusOnRegistration(const NodeState& state, const GKDB_SERVEROPTION& options) {
    if (!state.connected) return NodeStatus::NotConnected;
    if (state.login.firmware < kFirstFirmwareOfLaterLogins) return NodeStatus::FirmwareDiffers;
    if (state.login.userIdLength != options.useridlen) return NodeStatus::UserIdLengthDiffers;
    if (state.login.fingerCount != options.fingercnt && state.model.TakesFingerprints()) {
        return NodeStatus::FingerCountDiffers;
    }
    return NodeStatus::Normal;
}

ResultCode StoreNewNode(Request& request, const GKDB_NODEINFO& record) {
    const std::int32_t scope = request.Peek().ReadSigned();
    CTransaction transaction(request.Database());
    ResultCode result = db::GKDB_RegisterNodeInfo(request.Db(), &record, nullptr, db::kLeaveOpen);
    if (result == kOk && HasScope(scope)) {
        result = db::GKDB_AddPrivNode(request.Db(), scope, record.nodeid, nullptr);
        if (result == GKDBSVR_ERR_DATA_DUPLICATED) result = kOk;
    }
    return transaction.Finish(result);
}

NodeStatus CompareUserCount(const Request& request, NodeId node) {
    const GKTerminalListQuery everybody;
    std::uint32_t stored = 0;
    request.console.SendBusyNotice(node, Patience::Command);
    if (termlink::GKCOM_GetUserCount(node, &everybody, &stored) != kOk) return NodeStatus::UserCountUnreadable;

    const auto count = static_cast<std::int32_t>(stored);
    request.services.terminals.Update(node, [&](NodeState& state) { state.login.userCount = count; });
    return count == request.services.users.GetNodeUserCount(node) ? NodeStatus::Normal : NodeStatus::UserCountDiffers;
}

/// Registers the device that is logged in under the number. One that has left may have been anybody's, and its address
/// would keep the number's own device out, so a number without a device is registered without an address.
ResultCode RegisterNode(Request& request) {
    const Services& services = request.services;
    GKDB_NODEINFO record = PeekNewNode(request);
    const NodeId node = record.nodeid;
    const NodeState before = services.terminals.Get(node);
    record.regdate = services.clock.LocalNow();
    record.macaddr = before.connected ? before.login.address : HardwareAddress{};
    record.status = NodeStatus::Normal;

    const ResultCode result = StoreNewNode(request, record);
    NodeStatus status =
        result == kOk ? StatusOnRegistration(before, services.options.Get()) : NodeStatus::DatabaseError;
    request.console.SendBusyNotice(node, Patience::Command);
    termlink::GKCOM_SetTerminalStatus(node, status);
    if (status == NodeStatus::Normal) status = CompareUserCount(request, node);

    services.terminals.Update(node, [&](NodeState& state) {
        state.status = result == kOk && !state.connected ? NodeStatus::NotConnected : status;
        if (result != kOk) return;
        state.registered = true;
        state.registeredAddress = record.macaddr;
        state.userListDiffers = false;  // Nothing has been compared since it was registered.
    });
    PublishStatus(services, node);
    if (before.model.IsSecondGeneration()) services.upkeep.ScheduleApbValue(node);
    return result;
}

/// The terminal's links go with it, and it is owed nothing. Under a scope, a forced deletion would take the links of
/// users outside it, as unlinking them all would: it is for a terminal of his users alone.
ResultCode Unregister(Request& request, NodeId node, bool force) {
    CUserChange change(request.services.distribution, request.services.users, request.Changes());
    if (force) {
        if (const ResultCode fenced = CheckTerminalLinks(request, node); fenced != kOk) return fenced;
    }
    const ResultCode result = change.Write([&] {
        const ResultCode written = db::GKDB_DeleteNodeInfo(request.Db(), node, force, nullptr, db::kLeaveOpen);
        if (written != kOk) return written;
        return db::GKDB_DeletePrivNode(request.Db(), kAnyPrivilege, node, nullptr, db::kLeaveOpen);
    });
    if (result != kOk) return result;

    change.Cache().RemoveLinksOf(node);
    request.services.terminals.Update(node, [](NodeState& state) {
        state.registered = false;
        state.registeredAddress = {};
        state.userListDiffers = false;
    });
    return change.Release();
}

ResultCode DropUnregistered(const Request& request, NodeId node) {
    CTerminalRegistry& terminals = request.services.terminals;
    const bool connected = terminals.Get(node).connected;
    ResultCode result = kOk;
    if (connected) {
        request.console.SendBusyNotice(node, Patience::Command);
        result = termlink::GKCOM_DisconnectTerminal(node, /*notice=*/true);
    }
    terminals.Update(
        node, [&](NodeState& state) { state.status = connected ? NodeStatus::NotRegistered : NodeStatus::None; });
    return result;
}

ResultCode DeleteNode(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    ResultCode result = Unregister(request, node, request.ReadFlag());
    if (result == kOk) result = DropUnregistered(request, node);

    request.console.SendBusyNotice(node, Patience::Command);
    PublishStatus(request.services, node);
    termlink::GKCOM_SetTerminalStatus(node, request.services.terminals.Get(node).status);
    return result;
}

ResultCode UpdateApbValue(Request& request) {
    constexpr ResultCode kModelHasNoZones = 1;
    const NodeId node = request.arguments.ReadSigned();
    const std::int32_t zone = request.arguments.ReadSigned();
    const std::int32_t secondZone = request.arguments.ReadSigned();
    if (!request.services.terminals.Get(node).model.IsSecondGeneration()) return kModelHasNoZones;

    const auto write = [&](std::int32_t commit) {
        return db::GKDB_UpdateNodeApb(request.Db(), node, zone, secondZone, nullptr, commit);
    };
    const bool bordersZone = zone != kNoZone || secondZone != kNoZone;
    ResultCode result = TryWrite(request, write);
    if (result == kOk) result = termlink::GKCOM_SetTerminalAPBValue(node, bordersZone, /*wait=*/true);
    return result == kOk ? write(db::kCommit) : result;
}

constexpr LogRule NodeLog(SystemAction action) {
    return {LogKind::TerminalManagement, SystemCategory::Terminal, action, AboutNode};
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_NODE_INFO, .gates = {ValidNode}, .handle = GetNode},
    {.id = PVREQ_GET_NODE_COUNT, .handle = CountNodes},
    {.id = PVREQ_GET_NODE_LIST, .handle = ListNodes},
    {.id = PVREQ_REGISTER_NODE_INFO,
     .gates = {ValidNewNode, NoUserUpdate},
     .handle = RegisterNode,
     .log = LogRule{LogKind::TerminalUser, SystemCategory::Terminal, SystemAction::TerminalRegistered, AboutNewNode}},
    {.id = PVREQ_UPDATE_NODE_INFO,
     .gates = {ValidNode},
     .handle = UpdateNode,
     .log = NodeLog(SystemAction::TerminalUpdated)},
    {.id = PVREQ_DELETE_NODE_INFO,
     .gates = {ValidNode, NoUserUpdate, NoDeletionRun},
     .hold = Hold::UntilReply,
     .handle = DeleteNode,
     .log = NodeLog(SystemAction::TerminalDeleted)},
    {.id = PVREQ_UPDATE_APB_VALUE,
     .gates = {ValidNode},
     .handle = UpdateApbValue,
     .log = NodeLog(SystemAction::ApbValueUpdated)},
};

}  // namespace

std::span<const Route> NodeRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
