#include "server/users/user_list_check.h"

#include <cstdint>
#include <unordered_set>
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
    if (const std::optional<bool> differs = Compare(node)) Hold(node, *differs);
}

std::optional<bool> CUserListCheck::Compare(NodeId node) const {
    if (!IsDecidable(node)) return std::nullopt;
    const GKTerminalListQuery everybody;
    std::uint32_t count = 0;
    if (termlink::GKCOM_GetUserCount(node, &everybody, &count) != kOk) return std::nullopt;
    if (count != static_cast<std::uint32_t>(m_users.GetNodeUserCount(node))) return std::nullopt;

    std::vector<GKTerminalUserRow> rows(count + kRoomForNewUsers);
    std::uint32_t listed = 0;
    if (termlink::GKCOM_GetUserList(node, &everybody, rows.data(), rows.size(), &listed) != kOk) return std::nullopt;
    rows.resize(listed);
    return Differs(node, rows);
}

void CUserListCheck::Judge(NodeId node, std::span<const GKTerminalUserRow> rows) {
    if (!IsDecidable(node)) return;
    if (const std::optional<bool> differs = Differs(node, rows)) Hold(node, *differs);
}

bool CUserListCheck::IsDecidable(NodeId node) const {
    const NodeState state = m_terminals.Get(node);
    return IsComparable(state) && (state.flags & kNodeFlagSyncPending) == 0;
}

std::optional<bool> CUserListCheck::Differs(NodeId node, std::span<const GKTerminalUserRow> rows) const {
    if (rows.size() != static_cast<std::size_t>(m_users.GetNodeUserCount(node))) return std::nullopt;

    // As many users on both sides, so the two are alike when each of the terminal's is a different one that the cache
    // stores there. Ids compare as the cache compares them, so each user is counted once by his serial.
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(rows.size());
    for (const GKTerminalUserRow& row : rows) {
        const std::optional<UserCacheEntry> user = m_users.Find(row.userId.View());
        if (!user || !user->IsStoredOn(node) || !seen.insert(user->serial).second) return true;
    }
    return false;
}

void CUserListCheck::Hold(NodeId node, bool differs) {
    bool changed = false;
    const NodeState state = m_terminals.Update(node, [&](NodeState& current) {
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
    if (changed) m_events.SendNodeStatusEvent(node, state.status, state.flags);
}

}  // namespace gk::server
