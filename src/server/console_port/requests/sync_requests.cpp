#include <optional>
#include <vector>

#include "server/console_port/generic_handlers.h"
#include "server/console_port/requests/timezone_requests.h"
#include "server/console_port/route.h"
#include "server/console_port/scope_fence.h"
#include "server/core/options.h"
#include "server/core/watchdog_link.h"
#include "server/terminals/terminal_registry.h"
#include "server/terminals/terminal_upkeep.h"
#include "server/users/user_cache.h"
#include "server/users/user_changes.h"
#include "server/users/user_distribution.h"
#include "server/users/user_list_check.h"

namespace gk::server::console_port {
namespace {

/// Makes the terminal hold the user if it should, and not hold him otherwise.
ResultCode SynchronizeUser(Request& request) {
    const Services& services = request.services;
    const NodeId node = request.arguments.ReadSigned();
    const std::string userId = request.ReadString();
    std::int32_t linked = 0;
    ResultCode result = db::GKDB_CheckUserExist(request.Db(), userId.c_str(), node, &linked, nullptr);
    if (result != kOk) return result;

    const std::optional<UserCacheEntry> user = services.users.Find(userId);
    const bool expired = linked && user && user->HasExpired(services.clock.LocalNow());
    if (linked && user && !expired && user->IsStoredOn(node)) {
        result = services.distribution.Replace(request.Changes(), node, *user);
    } else {
        // A terminal knows him only as his record spells him, and its "no such user" would clear the pending row.
        result = services.distribution.Remove(request.Changes(), node, user ? user->record.userid.String() : userId,
                                              /*evenIfStored=*/expired);
        if (result == kOk && expired) result = GKSERVER_ERROR_USEREXPIRED;
    }
    // A terminal found to hold other users than the server is compared again once the operator's run pauses.
    services.userListCheck.Recheck(node);
    return result;
}

/// An empty user id stands for all of the terminal's rows, and a missing one must not.
ResultCode DeletePendingRow(Request& request) {
    msg::CNetReader arguments = request.Peek();
    const NodeId node = arguments.ReadSigned();
    const std::string userId(arguments.ReadText());
    if (!arguments.Ok()) return kBadRequest;

    ResultCode result = kOk;
    {
        // No change writes a row for a user outside the operator's scope between the check and the deletion.
        std::optional<CUserCache::CEditor> turn;
        if (request.console.ScopePrivilege() != 0) {
            turn.emplace(request.services.users.Edit());
            result = CheckPendingRows(request, node, userId);
        }
        if (result == kOk) result = Put<db::GKDB_DeleteNodeSync>(request);
    }
    return result == kOk ? request.services.distribution.RefreshNodeSyncFlags(request.Database(), node) : result;
}

/// Rebuilds a terminal from what the server knows. The first step that fails ends it.
class CTerminalSync {
public:
    CTerminalSync(Request& request, NodeId node)
        : m_request(request), m_services(request.services), m_node(node), m_state(m_services.terminals.Get(node)) {}

    ChangeOutcome Run() {
        if (!m_state.connected) return {.result = GKCOMSVR_ERR_CONNECTION_FAIL};
        for (const auto step : {&CTerminalSync::AdoptAddress, &CTerminalSync::Empty, &CTerminalSync::AgreeOnUserForm,
                                &CTerminalSync::DownloadUsers, &CTerminalSync::DownloadTimezones}) {
            if (const ResultCode result = (this->*step)(); result != kOk) return {.result = result};
        }
        Announce();
        return {.terminals = m_counts};
    }

private:
    ResultCode AdoptAddress();
    ResultCode Empty();
    ResultCode AgreeOnUserForm();
    ResultCode DownloadUsers();
    ResultCode DownloadTimezones();
    void Announce();
    void Wait(Patience patience) const { m_request.console.SendBusyNotice(m_node, patience); }

    Request& m_request;
    const Services& m_services;
    const NodeId m_node;
    const NodeState m_state;
    DeliveryCounts m_counts;
};

/// This is how an operator puts a new device in the place of an old one.
ResultCode CTerminalSync::AdoptAddress() {
    GKDB_NODEINFO record;
    ResultCode result = db::GKDB_GetNodeInfo(m_request.Db(), m_node, &record, nullptr);
    if (result == kOk && record.macaddr != m_state.login.address) {
        record.macaddr = m_state.login.address;
        result = db::GKDB_UpdateNodeInfo(m_request.Db(), m_node, &record, nullptr, db::kCommit);
    }
    if (result != kOk) return result;

    m_services.terminals.Update(m_node, [&](NodeState& state) {
        state.registered = true;
        state.registeredAddress = record.macaddr;
    });
    return kOk;
}

ResultCode CTerminalSync::Empty() {
    Wait(Patience::LongCommand);
    ResultCode result = termlink::GKCOM_DeleteUserAll(m_node, m_request.console.ProgressTarget());
    if (result != kOk) return result;

    Wait(Patience::Utmost);
    result = db::GKDB_DeleteNodeSync(m_request.Db(), m_node, db::kAnyUser, nullptr, db::kCommit);
    return result == kOk ? m_services.distribution.RefreshNodeSyncFlags(m_request.Database(), m_node) : result;
}

ResultCode CTerminalSync::AgreeOnUserForm() {
    const GKDB_SERVEROPTION options = m_services.options.Get();
    GKTerminalInitInfo form;
    Wait(Patience::Utmost);
    ResultCode result = termlink::GKCOM_GetTerminalInitInfo(m_node, &form);
    if (result == kOk && (form.userIdLength != options.useridlen || form.fingerCount != options.fingercnt)) {
        form.userIdLength = options.useridlen;
        form.fingerCount = m_state.model.TakesFingerprints() ? options.fingercnt : 1;
        Wait(Patience::Utmost);
        result = termlink::GKCOM_SetTerminalInitInfo(m_node, &form);
    }
    if (result != kOk) return result;

    Wait(Patience::Utmost);
    result = termlink::GKCOM_SetTerminalStatus(m_node, NodeStatus::Normal);
    if (result != kOk) return result;
    m_services.terminals.Update(m_node, [&](NodeState& state) {
        state.login.userIdLength = form.userIdLength;
        state.login.fingerCount = form.fingerCount;
        if (state.connected && state.IsTrusted()) state.status = NodeStatus::Normal;
    });
    return kOk;
}

ResultCode CTerminalSync::DownloadUsers() {
    const OleDate now = m_services.clock.LocalNow();
    const std::vector<UserCacheEntry> users = m_services.users.Select(
        [&](const UserCacheEntry& user) { return user.IsStoredOn(m_node) && !user.HasExpired(now); });
    for (const UserCacheEntry& user : users) {
        m_services.watchdog.BeatAt(m_counts.handled);
        m_counts.Count(m_services.distribution.Store(m_request.Changes(), m_node, user));
    }
    m_services.terminals.Update(m_node,
                                [&](NodeState& state) { state.login.userCount = m_counts.handled - m_counts.failed; });
    return kOk;
}

ResultCode CTerminalSync::DownloadTimezones() {
    Wait(Patience::Command);
    const ResultCode result = SendTimezones(m_services, m_node);
    return result == kOk ? SendMinuteTable(m_services, m_node) : result;
}

void CTerminalSync::Announce() {
    // Its reports showed too few users while it was being filled.
    const NodeState state = m_services.terminals.Update(m_node, [](NodeState& current) {
        if (current.TakesUsers()) current.status = NodeStatus::Normal;
        return current;
    });
    Wait(Patience::Utmost);
    m_services.events.SendNodeStatusEvent(m_node, state.status, state.flags);
    termlink::GKCOM_SetTerminalStatus(m_node, state.status);
    if (state.model.IsSecondGeneration()) m_services.upkeep.ScheduleApbValue(m_node);
    m_services.userListCheck.Recheck(m_node);
}

ResultCode SynchronizeTerminal(Request& request) {
    const COperationGates::CPass update = request.services.gates.TryBeginUserUpdate();
    if (!update) return GKSERVER_ERROR_LOCKED_MEM;
    return request.Answer(CTerminalSync(request, request.PeekNode()).Run());
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_SYNCHRONIZE_USER_INFO,
     .gates = {FingersFitTerminals, ValidNode},
     .hold = Hold::Lingering,
     .handle = SynchronizeUser,
     .log = LogRule{LogKind::TerminalUser, SystemCategory::User, SystemAction::UserSynchronized, AboutNodeAndUser}},
    {.id = PVREQ_DELETE_SYNC_INFO,
     .gates = {FingersFitTerminals, ValidNode},
     .handle = DeletePendingRow,
     .log = LogRule{LogKind::UserManagement, SystemCategory::User, SystemAction::PendingRowDeleted, AboutNodeAndUser}},
    {.id = PVREQ_SYNCHRONIZE_DATABASE,
     .gates = {ValidNode, FingersFitTerminals, NoUserUpdate},
     .hold = Hold::Alone,
     .handle = SynchronizeTerminal,
     .log = LogRule{LogKind::TerminalUser, SystemCategory::User, SystemAction::TerminalSynchronized, AboutNode}},
};

}  // namespace

std::span<const Route> SyncRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
