#include <algorithm>
#include <string>
#include <vector>

#include "protocol/node_flags.h"
#include "protocol/node_lists.h"
#include "server/users/user_distribution.h"

// The synchronisation rows: how they are written, worked off and shown in the terminals' flags.

namespace gk::server {
namespace {

/// Lets a terminal that has just logged in have its answer first.
constexpr Duration kDeliveryDelay = std::chrono::seconds(1);

constexpr Duration kFirstRetryDelay = std::chrono::seconds(1);
constexpr Duration kLongestRetryDelay = std::chrono::minutes(1);

/// False when another try may help. A row that the database can never take, such as one of a bad id, is given up. A
/// pending row keeps its time, which places it among the terminal's other rows.
bool TryToQueue(CDatabase& database, NodeId node, const std::string& userId) {
    const db::GKDB_HANDLE handle = database.Handle();
    if (db::GKDB_CheckNodeSync(handle, node, userId.c_str(), nullptr, nullptr, db::kLeaveOpen) == kOk) return true;
    const ResultCode result = db::GKDB_AddNodeSync(handle, node, userId.c_str(), nullptr, db::kCommit);
    return result == kOk || result == GKDBSVR_ERR_INVALID_PARAM;
}

/// The users whose rows are pending on the terminal, the oldest change first.
std::vector<std::string> PendingUsers(CDatabase& database, NodeId node, ResultCode& result) {
    GKDB_NODEQUERY query{.listtype = NodeListType::SyncQueue, .searchtype = NodeSearch::ById};
    query.keyword = std::to_string(node);
    std::int32_t count = 0;
    result = db::GKDB_GetNodeCount(database.Handle(), &query, &count, nullptr);
    if (result != kOk || count <= 0) return {};

    std::vector<NodeSyncRow> rows(static_cast<std::size_t>(count));
    std::int32_t fetched = 0;
    result = db::GKDB_GetNodeListEx(database.Handle(), &query, 0, count, rows.data(), &fetched, nullptr);
    if (result == GKDBSVR_ERR_NODATA_QUERIED) result = kOk;
    if (result != kOk) return {};
    rows.resize(static_cast<std::size_t>(std::clamp(fetched, 0, count)));
    std::ranges::stable_sort(rows,
                             [](const NodeSyncRow& a, const NodeSyncRow& b) { return a.eventtime < b.eventtime; });

    std::vector<std::string> users;
    for (const NodeSyncRow& row : rows) {
        users.push_back(row.userid.String());
    }
    return users;
}

}  // namespace

ResultCode CUserDistribution::QueueWithChange(CDatabase& database, std::span<const NodeId> nodes,
                                              const std::string& userId, QueuedRows& rows) {
    const db::GKDB_HANDLE handle = database.Handle();
    for (const NodeId node : nodes) {
        ResultCode result = db::GKDB_CheckNodeSync(handle, node, userId.c_str(), nullptr, nullptr, db::kLeaveOpen);
        const bool pending = result == kOk;
        if (result == GKDBSVR_ERR_NODATA_QUERIED) {
            result = db::GKDB_AddNodeSync(handle, node, userId.c_str(), nullptr, db::kLeaveOpen);
        }
        if (result != kOk) return result;
        rows.written.set(node);
        rows.stale.set(node, pending);
    }
    return kOk;
}

ResultCode CUserDistribution::RemoveAll(const ChangeContext& context, NodeId node, std::span<const std::string> userIds,
                                        const Command& send) {
    if (const ResultCode result = SendIfTaken(node, send); result != kOk) {
        if (!userIds.empty()) {
            m_terminals.Update(node, [](NodeState& state) { state.SetFlag(kNodeFlagSyncPending, true); });
        }
        return result;
    }
    ResultCode result = kOk;
    for (const std::string& userId : userIds) {
        const ResultCode settled = Settle(context, node, userId, std::nullopt, std::nullopt, /*evenIfStored=*/false);
        if (result == kOk) result = settled;
    }
    return result;
}

void CUserDistribution::Queue(CDatabase& database, NodeId node, const std::string& userId) {
    m_terminals.Update(node, [](NodeState& state) { state.SetFlag(kNodeFlagSyncPending, true); });
    if (!TryToQueue(database, node, userId)) PostNodeSync(node, userId, kFirstRetryDelay);
}

ResultCode CUserDistribution::DeliverPending(CDatabase& database, NodeId node) {
    {
        const std::lock_guard lock(m_deliveringMutex);
        if (m_delivering.test(node)) return kOk;
        m_delivering.set(node);
    }
    ResultCode result = kOk;
    for (const std::string& userId : PendingUsers(database, node, result)) {
        const ChangeContext context{database};
        const Holding user = StoredCopy(userId, node);
        const ResultCode delivered = user ? Replace(context, node, *user) : Remove(context, node, userId);
        if (result == kOk) result = delivered;
        // A user whom the terminal refuses keeps his row and holds up nobody behind him; a terminal that has gone
        // or fallen silent is sent nothing more, since each command would wait for it in vain.
        const bool unreachable = delivered == GKCOMSVR_ERR_CONNECTION_FAIL || delivered == GKCOMSVR_ERR_TIMEOUT ||
                                 !m_terminals.Get(node).TakesUsers();
        if (delivered != kOk && unreachable) break;
    }
    {
        const std::lock_guard lock(m_deliveringMutex);
        m_delivering.reset(node);
    }
    const ResultCode refreshed = RefreshNodeSyncFlags(database, node);
    return result == kOk ? refreshed : result;
}

void CUserDistribution::ScheduleDelivery(NodeId node) {
    // One that waits to start delivers whatever is pending then, so a second adds nothing; and a terminal that holds
    // its deliveries up must not gather one more every minute.
    m_jobs.PostMerged(
        node, MergedTask::Delivery, [this, node] { DeliverPending(m_mainDatabase, node); }, kDeliveryDelay);
}

ResultCode CUserDistribution::RefreshNodeSyncFlags(CDatabase& database, NodeId node) {
    const auto mark = [this](NodeId marked, bool pending) {
        m_terminals.Update(marked, [pending](NodeState& state) { state.SetFlag(kNodeFlagSyncPending, pending); });
    };

    std::int32_t count = 0;
    if (node != db::kAnyNode) {
        GKDB_NODEQUERY query{.listtype = NodeListType::SyncQueue, .searchtype = NodeSearch::ById};
        query.keyword = std::to_string(node);
        const ResultCode result = db::GKDB_GetNodeCount(database.Handle(), &query, &count, nullptr);
        if (result == kOk) mark(node, count > 0);
        return result;
    }

    const GKDB_NODEQUERY query{.listtype = NodeListType::SyncCounts};
    std::vector<NodeSyncCountRow> rows(kMaxNodeId);
    const ResultCode result =
        db::GKDB_GetNodeListEx(database.Handle(), &query, 0, kMaxNodeId, rows.data(), &count, nullptr);
    if (result != kOk && result != GKDBSVR_ERR_NODATA_QUERIED) return result;
    for (NodeId each = 1; each <= kMaxNodeId; ++each) {
        mark(each, std::ranges::any_of(rows, [each](const auto& row) { return row.nodeid == each && row.count > 0; }));
    }
    return kOk;
}

void CUserDistribution::PostNodeSync(NodeId node, const std::string& userId, Duration delay) {
    m_jobs.Post(
        node,
        [this, node, userId, delay] {
            if (!TryToQueue(m_mainDatabase, node, userId)) {
                PostNodeSync(node, userId, std::min(2 * delay, kLongestRetryDelay));
            }
        },
        delay);
}

}  // namespace gk::server
