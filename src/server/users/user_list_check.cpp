#include "server/users/user_list_check.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "protocol/node_flags.h"
#include "server/core/event_hub.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

// The terminal must have had the answer to its log-in, and the delivery that the log-in scheduled goes first.
constexpr Duration kCheckDelay = std::chrono::seconds(1);

// Rows still pending at a log-in are being delivered: the comparison waits for them a few times, and then leaves the
// terminal to the flag for pending rows, which shows it out of step anyway.
constexpr Duration kPendingRetryDelay = std::chrono::seconds(5);
constexpr int kPendingRetries = 6;

// Users who arrive between the count and the list still find room; the comparison then sees the counts differ.
constexpr std::uint32_t kRoomForNewUsers = 16;

/// Whether the terminal's users may be compared: it takes users, and its log-in found nothing amiss but the count.
bool IsComparable(const NodeState& state) {
    return state.TakesUsers() && (state.status == NodeStatus::Normal || state.status == NodeStatus::UserCountDiffers);
}

}  // namespace

void CUserListCheck::Schedule(NodeId node) {
    Post(node, kPendingRetries, kCheckDelay);
}

void CUserListCheck::Recheck(NodeId node) {
    // Counted before the flag is read: a verdict being kept meanwhile either sees the count move and is dropped, or is
    // kept first and has its flag found here.
    ++m_sendings[node];
    if (m_terminals.Get(node).userListDiffers) Schedule(node);
}

void CUserListCheck::Post(NodeId node, int triesLeft, Duration delay) {
    m_jobs.PostMerged(
        node, MergedTask::UserListCheck, [this, node, triesLeft] { Run(node, triesLeft); }, delay);
}

void CUserListCheck::Run(NodeId node, int triesLeft) {
    const NodeState state = m_terminals.Get(node);
    if (!IsComparable(state)) return;
    if ((state.flags & kNodeFlagSyncPending) != 0) {
        if (triesLeft > 0) Post(node, triesLeft - 1, kPendingRetryDelay);
        return;
    }
    if (const std::optional<Verdict> verdict = Decide(node)) Hold(node, *verdict);
}

std::optional<bool> CUserListCheck::Compare(NodeId node) const {
    const std::optional<Verdict> verdict = Decide(node);
    if (!verdict) return std::nullopt;
    return verdict->differs;
}

std::optional<CUserListCheck::Verdict> CUserListCheck::Decide(NodeId node) const {
    const std::uint64_t sendings = m_sendings[node];
    if (!IsDecidable(node)) return std::nullopt;
    const GKTerminalListQuery everybody;
    std::uint32_t count = 0;
    if (termlink::GKCOM_GetUserCount(node, &everybody, &count) != kOk) return std::nullopt;
    if (count != static_cast<std::uint32_t>(m_users.GetNodeUserCount(node))) return std::nullopt;

    std::vector<GKTerminalUserRow> rows(count + kRoomForNewUsers);
    std::uint32_t listed = 0;
    if (termlink::GKCOM_GetUserList(node, &everybody, rows.data(), rows.size(), &listed) != kOk) return std::nullopt;
    rows.resize(listed);
    const std::optional<bool> differs = Differs(node, rows);
    if (!differs) return std::nullopt;
    return Verdict{.differs = *differs, .sendings = sendings};
}

void CUserListCheck::Judge(NodeId node, std::span<const GKTerminalUserRow> rows) {
    const std::uint64_t sendings = m_sendings[node];
    if (!IsDecidable(node)) return;
    const std::optional<bool> differs = Differs(node, rows);
    if (differs) Hold(node, {.differs = *differs, .sendings = sendings});
}

bool CUserListCheck::IsDecidable(NodeId node) const {
    const NodeState state = m_terminals.Get(node);
    return IsComparable(state) && (state.flags & kNodeFlagSyncPending) == 0;
}

std::optional<bool> CUserListCheck::Differs(NodeId node, std::span<const GKTerminalUserRow> rows) const {
    std::vector<std::string_view> ids;
    ids.reserve(rows.size());
    for (const GKTerminalUserRow& row : rows) {
        ids.push_back(row.userId.View());
    }
    const std::optional<bool> alike = m_users.StoresExactly(node, ids);
    if (!alike) return std::nullopt;
    return !*alike;
}

void CUserListCheck::Hold(NodeId node, Verdict verdict) {
    const bool differs = verdict.differs;
    bool changed = false;
    bool overtaken = false;
    const NodeState state = m_terminals.Update(node, [&](NodeState& current) {
        overtaken = m_sendings[node] != verdict.sendings;
        if (overtaken) return current;
        current.userListDiffers = differs;
        if (!IsComparable(current)) return current;
        const std::uint32_t formerFlags = current.flags;
        const NodeStatus formerStatus = current.status;
        // The counts agreed, so only the users' difference can hold the terminal out of step.
        current.SetFlag(kNodeFlagUserCountDiffers, differs);
        current.status = differs ? NodeStatus::UserCountDiffers : NodeStatus::Normal;
        current.userCountDiffered = false;
        changed = current.flags != formerFlags || current.status != formerStatus;
        return current;
    });
    if (overtaken) Schedule(node);
    if (changed) m_events.SendNodeStatusEvent(node, state.status, state.flags);
}

}  // namespace gk::server
