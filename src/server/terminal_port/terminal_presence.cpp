#include "server/terminal_port/terminal_presence.h"

#include <optional>
#include <utility>

#include "protocol/node_flags.h"
#include "protocol/version.h"
#include "server/access/timezone_store.h"
#include "server/core/options.h"
#include "server/core/server_settings.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_registry.h"
#include "server/terminals/terminal_upkeep.h"
#include "server/users/user_cache.h"
#include "server/users/user_distribution.h"
#include "server/users/user_list_check.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

constexpr int kFirmwareGeneration = 1000;
constexpr int kFirstFirmwareWithStatusBits = 2000;

/// Whether a status report may compare the numbers of users. A terminal without a sensor has no finger count to differ.
bool ComparesUsers(NodeState& state) {
    if (state.status == NodeStatus::FingerCountDiffers && !state.model.TakesFingerprints()) {
        state.status = NodeStatus::Normal;
    }
    return !state.IsMismatched() && state.status != NodeStatus::NotRegistered &&
           state.status != NodeStatus::FirmwareDiffers;
}

/// A count that differs raises the flag at once, but the status only in a second report: a download may be under way.
NodeStatus CompareUsers(NodeState& state, bool differs) {
    const bool confirmed = differs && state.userCountDiffered;
    state.userCountDiffered = differs && !confirmed;
    state.SetFlag(kNodeFlagUserCountDiffers, differs);
    if (!differs) return NodeStatus::Normal;
    return confirmed ? NodeStatus::UserCountDiffers : state.status;
}

}  // namespace

CTerminalPresence::CTerminalPresence(const Services& services, CDatabase& database)
    : m_services(services), m_database(database) {
    for (NodeId node = 0; node <= kMaxNodeId; ++node) {
        m_graceTimers.emplace_back(services.timers);
    }
}

ResultCode CTerminalPresence::OnTerminalLogin(const GKTerminalLogin& login, NodeStatus& status, GKTerminalTime& time) {
    return LogIn(AsLogin2(login), LoginForm::First, status, time);
}

ResultCode CTerminalPresence::OnTerminalLogin2(const GKTerminalLogin2& login, NodeStatus& status,
                                               GKTerminalTime& time) {
    return LogIn(login, LoginForm::Later, status, time);
}

ResultCode CTerminalPresence::OnTerminalLogin3(const GKTerminalLogin3& login, NodeStatus& status,
                                               GKTerminalTime& time) {
    return LogIn(AsLogin2(login), LoginForm::Later, status, time);
}

ResultCode CTerminalPresence::OnTerminalStatus(NodeId node, const GKTerminalStatus& report) {
    const bool timezonesDiffer = report.timezoneVersion != m_services.timezones.Revision();
    const bool usersDiffer = report.userCount != m_services.users.GetNodeUserCount(node);

    bool changed = false;
    const NodeState terminal = m_services.terminals.Update(node, [&](NodeState& state) {
        state.silentSeconds = 0;
        state.connected = true;
        state.login.timeoutSeconds = report.networkTimeout;

        const std::uint32_t formerFlags = state.flags;
        if (state.login.firmware >= kFirstFirmwareWithStatusBits) {
            state.flags = (state.flags & ~kNodeFlagsReported) | report.statusBits;
            state.SetFlag(kNodeFlagTimezonesDiffer, timezonesDiffer);
        }
        if (ComparesUsers(state)) {
            // Users found to differ stay a difference when the counts agree, until a comparison finds them alike.
            const NodeStatus status = CompareUsers(state, usersDiffer || state.userListDiffers);
            changed = state.flags != formerFlags;
            if (changed) state.status = status;
        }
        return state;
    });
    if (changed) m_services.events.SendNodeStatusEvent(node, terminal.status, terminal.flags);
    return kOk;
}

ResultCode CTerminalPresence::OnTerminalDisconnect(msg::ConnectionId id) {
    if (!IsValidNodeId(id)) return kOk;
    const auto node = static_cast<NodeId>(id);

    const bool hasGrace = m_services.terminals.Update(node, [this](NodeState& state) {
        state.connected = false;
        state.ipAddress.clear();
        state.inGracePeriod = m_services.settings.edition.HasDisconnectGrace() && !state.disconnectRequested;
        return state.inGracePeriod;
    });
    if (!hasGrace) return MarkOffline(node);
    m_graceTimers[node].StartOnce(kGracePeriod, [this, node] { EndGracePeriod(node); });
    return kOk;
}

ResultCode CTerminalPresence::LogIn(const GKTerminalLogin2& record, LoginForm form, NodeStatus& status,
                                    GKTerminalTime& time) {
    const NodeId node = record.login.nodeId;
    time = GKTerminalTime::From(m_services.clock.LocalNow());
    status = Judge(record, form);
    ResultCode result = Prepare(node, status);
    if (result != kOk) return result;

    if (status == NodeStatus::FingerCountDiffers && !CTerminalModel(record.hardwareType).TakesFingerprints()) {
        status = NodeStatus::Normal;
    }
    const bool isNews = Remember(record, status);

    // The database refuses the types above 255, which the next log-in brings again.
    db::GKDB_UpdateNodeHardwareID(m_database.Handle(), node, record.hardwareType, nullptr, db::kCommit);
    if (form == LoginForm::Later) {
        result = db::GKDB_UpdateNodeStatus(m_database.Handle(), node, NodeStatus::Normal, nullptr, db::kCommit);
        const bool fits = status == NodeStatus::Normal || status == NodeStatus::UserCountDiffers;
        if (fits) m_services.upkeep.ScheduleApbValue(node);
    }

    // What the terminal was not told while it was away, or before the server last stopped, it is told now.
    const NodeState terminal = m_services.terminals.Get(node);
    if (terminal.TakesUsers() && (terminal.flags & kNodeFlagSyncPending) != 0) {
        m_services.distribution.ScheduleDelivery(node);
    }
    // Even when its count agrees, or does so once it has been told what it was owed, it may hold one user in the place
    // of another. One that holds nobody, as it should, holds nobody else.
    if (terminal.TakesUsers() && (status == NodeStatus::Normal || status == NodeStatus::UserCountDiffers) &&
        (status == NodeStatus::UserCountDiffers || record.login.userCount > 0)) {
        m_services.userListCheck.Schedule(node);
    }

    if (isNews) {
        m_services.events.SendNodeStatusEvent(node, status, m_services.terminals.Get(node).flags,
                                              record.login.firmwareVersion);
        Log(node, SystemAction::TerminalConnected, result, m_services.terminals.Get(node));
    }
    return result;
}

NodeStatus CTerminalPresence::Judge(const GKTerminalLogin2& record, LoginForm form) const {
    const GKTerminalLogin& login = record.login;
    const NodeState terminal = m_services.terminals.Get(login.nodeId);
    const GKDB_SERVEROPTION options = m_services.options.Get();
    const bool firmwareFits = form == LoginForm::First
                                  ? login.firmwareVersion / kFirmwareGeneration == kVersionNumber / kFirmwareGeneration
                                  : login.firmwareVersion >= kFirstFirmwareOfLaterLogins;

    if (!terminal.registered || terminal.registeredAddress == HardwareAddress{}) return NodeStatus::NotRegistered;
    if (!firmwareFits) return NodeStatus::FirmwareDiffers;
    if (login.hardwareAddress != terminal.registeredAddress) return NodeStatus::HardwareAddressDiffers;
    if (login.userIdLength != options.useridlen) return NodeStatus::UserIdLengthDiffers;
    if (login.fingerCount != options.fingercnt) return NodeStatus::FingerCountDiffers;
    if (login.userCount != m_services.users.GetNodeUserCount(login.nodeId)) return NodeStatus::UserCountDiffers;
    return NodeStatus::Normal;
}

/// Sets the flags for the status and does its database work, whose failure refuses the log-in.
ResultCode CTerminalPresence::Prepare(NodeId node, NodeStatus status) {
    m_services.terminals.Update(node, [status](NodeState& state) {
        state.flags = 0;
        // What it held before is no evidence of what it holds now; its log-in compares its users afresh.
        state.userListDiffers = false;
        state.SetFlag(kNodeFlagFirmwareDiffers, status == NodeStatus::FirmwareDiffers);
        state.SetFlag(kNodeFlagUserCountDiffers, status == NodeStatus::UserCountDiffers);
        if (status == NodeStatus::NotRegistered) state.registered = false;
    });

    switch (status) {
        case NodeStatus::NotRegistered:  // Its slot is no longer empty, so that consoles list it.
            return db::GKDB_UpdateNodeStatus(m_database.Handle(), node, NodeStatus::Normal, nullptr, db::kCommit);
        case NodeStatus::Normal:
        case NodeStatus::UserCountDiffers: return m_services.distribution.RefreshNodeSyncFlags(m_database, node);
        default: return kOk;
    }
}

/// False when the terminal is back within its grace period, so that nobody knew it was away.
bool CTerminalPresence::Remember(const GKTerminalLogin2& record, NodeStatus status) {
    const GKTerminalLogin& login = record.login;
    termlink::GKIpAddress address;
    termlink::GKCOM_GetIPAddr(login.nodeId, &address);

    return m_services.terminals.Update(login.nodeId, [&](NodeState& state) {
        const bool wasInGrace = std::exchange(state.inGracePeriod, false);
        const bool isSameTerminal = state.login.address == login.hardwareAddress;
        state.login = {.address = login.hardwareAddress,
                       .timeoutSeconds = login.networkTimeout,
                       .firmware = login.firmwareVersion,
                       .firmwareMinor = login.firmwareMinorVersion,
                       .userCount = login.userCount,
                       .userIdLength = login.userIdLength,
                       .fingerCount = login.fingerCount};
        state.model = CTerminalModel(record.hardwareType);
        state.ipAddress = address.String();
        state.status = status;
        state.connected = true;
        state.silentSeconds = 0;
        state.disconnectRequested = false;
        return !wasInGrace || !isSameTerminal;
    });
}

void CTerminalPresence::EndGracePeriod(NodeId node) {
    if (m_services.terminals.Update(node, [](NodeState& state) { return std::exchange(state.inGracePeriod, false); })) {
        MarkOffline(node);
    }
}

ResultCode CTerminalPresence::MarkOffline(NodeId node) {
    NodeStatus status = NodeStatus::NotConnected;
    ResultCode result = kOk;
    const NodeState former = m_services.terminals.Get(node);
    if (!former.registered) {
        result = db::GKDB_UpdateNodeStatus(m_database.Handle(), node, NodeStatus::None, nullptr, db::kCommit);
        status = result == kOk ? NodeStatus::None : NodeStatus::DatabaseError;
    }

    // A terminal that has logged in again meanwhile keeps its new status.
    const auto lastFlags = m_services.terminals.Update(node, [status](NodeState& state) {
        if (state.connected) return std::optional<std::uint32_t>();
        state.status = status;
        return std::optional(std::exchange(state.flags, 0));
    });
    if (lastFlags) m_services.events.SendNodeStatusEvent(node, status, *lastFlags);
    Log(node, SystemAction::TerminalDisconnected, result, former);
    return result;
}

void CTerminalPresence::Log(NodeId node, SystemAction action, ResultCode result, const NodeState& terminal) {
    // The numbers that are not registered are many, and share one pace.
    constexpr NodeId kAnyUnregistered = 0;
    const std::pair pace{terminal.registered ? node : kAnyUnregistered, action};
    if (!terminal.IsTrusted() && !m_strangersPace.Admits(pace, m_services.clock.Now())) return;
    m_services.events.WriteSystemLog(m_database, {.kind = LogKind::TerminalConnection,
                                                  .category = SystemCategory::Terminal,
                                                  .action = action,
                                                  .result = result,
                                                  .source = node});
}

}  // namespace gk::server
