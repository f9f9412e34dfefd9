#include "server/users/pending_rows.h"

#include <algorithm>
#include <bitset>

#include "platform/text.h"
#include "protocol/node_flags.h"
#include "protocol/node_lists.h"
#include "server/storage/database.h"

namespace gk::server {
namespace {

using Nodes = std::bitset<kMaxNodeId + 1>;

constexpr Duration kFirstRetryDelay = std::chrono::seconds(1);
constexpr Duration kLongestRetryDelay = std::chrono::minutes(1);

/// How long a batch gathers the rows that deliveries settle after its first, so that a change that many terminals
/// take costs a few commits and not one for each of them.
constexpr Duration kGathering = std::chrono::milliseconds(20);

/// The users whose rows a batch deletes in one transaction: about as long at the writer gate as a change.
constexpr std::size_t kUsersAtOnce = 2;

/// How long a batch that the database refused waits before it tries again.
constexpr Duration kBatchRetryDelay = std::chrono::seconds(1);

/// False when another try may help. A row that the database can never take, such as one of a bad id, is given up. A
/// pending row keeps its time, which places it among the terminal's other rows.
bool TryToQueue(CDatabase& database, NodeId node, const std::string& userId) {
    const db::GKDB_HANDLE handle = database.Handle();
    if (db::GKDB_CheckNodeSync(handle, node, userId.c_str(), nullptr, nullptr, db::kLeaveOpen) == kOk) return true;
    const ResultCode result = db::GKDB_AddNodeSync(handle, node, userId.c_str(), nullptr, db::kCommit);
    return result == kOk || result == GKDBSVR_ERR_INVALID_PARAM;
}

/// The terminals on which the user has a row.
ResultCode ReadQueued(CDatabase& database, const std::string& userId, Nodes& queued) {
    GKDB_NODEQUERY query{.listtype = NodeListType::SyncQueue, .searchtype = NodeSearch::User};
    query.keyword = userId;
    std::vector<NodeSyncRow> rows(kMaxNodeId);
    std::int32_t fetched = 0;
    const ResultCode result =
        db::GKDB_GetNodeListEx(database.Handle(), &query, 0, kMaxNodeId, rows.data(), &fetched, nullptr);
    if (result == GKDBSVR_ERR_NODATA_QUERIED) return kOk;
    if (result != kOk) return result;
    for (std::int32_t row = 0; row < std::clamp(fetched, 0, kMaxNodeId); ++row) {
        // A row that the search shows under another id is taken for none, and so written anew.
        const NodeSyncRow& each = rows[static_cast<std::size_t>(row)];
        if (IsValidNodeId(each.nodeid) && EqualsIgnoringCase(each.userid.String(), userId)) queued.set(each.nodeid);
    }
    return kOk;
}

bool IsInQueue(CDatabase& database, NodeId node, const std::string& userId) {
    return db::GKDB_CheckNodeSync(database.Handle(), node, userId.c_str(), nullptr, nullptr, db::kLeaveOpen) !=
           GKDBSVR_ERR_NODATA_QUERIED;
}

}  // namespace

CPendingRows::CPendingRows(CTerminalRegistry& terminals, CTerminalJobs& jobs, CDatabase& database)
    : m_terminals(terminals),
      m_jobs(jobs),
      m_database(database),
      m_remover([this](const std::stop_token& stop) { RemoveInBatches(stop); }) {}

CPendingRows::~CPendingRows() {
    m_remover.request_stop();
    m_remover.join();
}

ResultCode CPendingRows::QueueWithChange(CDatabase& database, std::span<const NodeId> nodes, const std::string& userId,
                                         QueuedRows& rows) {
    const db::GKDB_HANDLE handle = database.Handle();
    // One look at all of the user's rows costs less than one for each terminal.
    Nodes queued;
    if (nodes.size() > 1) {
        if (const ResultCode result = ReadQueued(database, userId, queued); result != kOk) return result;
    }
    std::vector<std::int32_t> fresh;
    for (const NodeId node : nodes) {
        // A settled row that no batch has deleted yet says nothing about the terminal's copy, but it must stay.
        const bool settled = IsSettled(node, userId);
        Cancel(node, userId);
        const ResultCode result =
            nodes.size() == 1   ? db::GKDB_CheckNodeSync(handle, node, userId.c_str(), nullptr, nullptr, db::kLeaveOpen)
            : queued.test(node) ? kOk
                                : GKDBSVR_ERR_NODATA_QUERIED;
        if (result != kOk && result != GKDBSVR_ERR_NODATA_QUERIED) return result;
        const bool pending = result == kOk && !settled;
        // A new row, or one that was gone but for its batch: either takes the time of this change.
        if (!pending) fresh.push_back(node);
        rows.stale.set(node, pending);
    }
    if (!fresh.empty()) {
        // All of them at once, since the writer's turn is held until the change commits.
        const ResultCode result = db::GKDB_AddNodeSyncs(handle, fresh.data(), static_cast<std::int32_t>(fresh.size()),
                                                        userId.c_str(), nullptr, db::kLeaveOpen);
        if (result != kOk) return result;
    }
    for (const NodeId node : nodes) {
        rows.written.set(node);
    }
    return kOk;
}

void CPendingRows::Queue(CDatabase& database, NodeId node, const std::string& userId) {
    m_terminals.Update(node, [](NodeState& state) { state.SetFlag(kNodeFlagSyncPending, true); });
    bool taken = false;
    {
        // No batch may delete the row between the look and the write.
        const CLock batch(m_batchMutex);
        Cancel(node, userId);
        taken = TryToQueue(database, node, userId);
    }
    if (!taken) PostRetry(node, userId, kFirstRetryDelay);
}

void CPendingRows::Settle(NodeId node, const std::string& userId) {
    {
        const CLock lock(m_mutex);
        m_settled[KeyOf(node, userId)] = {.number = ++m_settlements, .userId = userId};
    }
    m_settledMore.notify_one();
}

bool CPendingRows::MayBePending(CDatabase& database, NodeId node, const std::string& userId) const {
    return !IsSettled(node, userId) && IsInQueue(database, node, userId);
}

std::vector<std::string> CPendingRows::PendingUsers(CDatabase& database, NodeId node, ResultCode& result) const {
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
        std::string userId = row.userid.String();
        if (!IsSettled(node, userId)) users.push_back(std::move(userId));
    }
    return users;
}

ResultCode CPendingRows::RefreshNodeSyncFlags(CDatabase& database, NodeId node) {
    const auto mark = [this](NodeId marked, bool pending) {
        m_terminals.Update(marked, [pending](NodeState& state) { state.SetFlag(kNodeFlagSyncPending, pending); });
    };

    std::int32_t count = 0;
    if (node != db::kAnyNode) {
        if (AnySettledOn(node)) {
            ResultCode result = kOk;
            const bool pending = !PendingUsers(database, node, result).empty();
            if (result == kOk) mark(node, pending);
            return result;
        }
        GKDB_NODEQUERY query{.listtype = NodeListType::SyncQueue, .searchtype = NodeSearch::ById};
        query.keyword = std::to_string(node);
        const ResultCode result = db::GKDB_GetNodeCount(database.Handle(), &query, &count, nullptr);
        if (result == kOk) mark(node, count > 0);
        return result;
    }

    const GKDB_NODEQUERY query{.listtype = NodeListType::SyncCounts};
    std::vector<NodeSyncCountRow> rows(kMaxNodeId);
    ResultCode result = db::GKDB_GetNodeListEx(database.Handle(), &query, 0, kMaxNodeId, rows.data(), &count, nullptr);
    if (result != kOk && result != GKDBSVR_ERR_NODATA_QUERIED) return result;
    result = kOk;
    for (NodeId each = 1; each <= kMaxNodeId; ++each) {
        if (AnySettledOn(each)) {
            result = RefreshNodeSyncFlags(database, each);
            if (result != kOk) return result;
            continue;
        }
        mark(each, std::ranges::any_of(rows, [each](const auto& row) { return row.nodeid == each && row.count > 0; }));
    }
    return result;
}

bool CPendingRows::RemoveSettled() {
    std::map<std::string, std::vector<std::pair<Key, Settlement>>> byUser;
    {
        // Rows that a part under way is deleting have left the settled ones, but other connections still see them.
        const CLock batch(m_batchMutex);
        const CLock lock(m_mutex);
        for (const auto& row : m_settled) {
            byUser[row.second.userId].push_back(row);
        }
    }
    // A few users at a time, each part with a commit of its own, so that a writer that waits for the batch waits about
    // as long as for a change, and not for the deletions of every user whom 20 ms of deliveries settled; and a delivery
    // that queues a row again waits for one part at most.
    for (auto each = byUser.begin(); each != byUser.end();) {
        std::vector<std::pair<Key, Settlement>> part;
        for (std::size_t users = 0; users < kUsersAtOnce && each != byUser.end(); ++users, ++each) {
            part.insert(part.end(), each->second.begin(), each->second.end());
        }
        if (!RemovePart(part)) return false;
    }
    return true;
}

bool CPendingRows::RemovePart(const std::vector<std::pair<Key, Settlement>>& candidates) {
    const CLock batch(m_batchMutex);
    // Since the batch looked, another part may have deleted a row, a change or a failed delivery taken it over, or a
    // delivery settled it anew.
    std::vector<std::pair<Key, Settlement>> removed;
    {
        const CLock lock(m_mutex);
        for (const auto& row : candidates) {
            const auto found = m_settled.find(row.first);
            if (found != m_settled.end() && found->second.number == row.second.number) removed.push_back(row);
        }
    }
    if (removed.empty()) return true;

    // Each user's rows go with one statement. The first takes the writer's turn, and no change writes rows until the
    // part has committed. A change that took a row over before then has cancelled its removal, so only now is it known
    // which rows may go, and the first user's rows that a change took over are written again. One that was settled anew
    // meanwhile waits for the next batch.
    std::map<std::string, std::vector<const std::pair<Key, Settlement>*>> byUser;
    for (const auto& row : removed) {
        byUser[row.second.userId].push_back(&row);
    }
    CTransaction transaction(m_database);
    const db::GKDB_HANDLE handle = m_database.Handle();
    const auto write = [handle](auto statement, const std::string& userId,
                                const std::vector<const std::pair<Key, Settlement>*>& rows) {
        if (rows.empty()) return kOk;
        std::vector<std::int32_t> nodes;
        nodes.reserve(rows.size());
        for (const auto* row : rows) {
            nodes.push_back(row->first.first);
        }
        return statement(handle, nodes.data(), static_cast<std::int32_t>(nodes.size()), userId.c_str(), nullptr,
                         db::kLeaveOpen);
    };
    const auto& [firstUser, firstRows] = *byUser.begin();
    if (write(db::GKDB_DeleteNodeSyncs, firstUser, firstRows) != kOk) return false;  // Rolls back; they stay settled.

    std::vector<const std::pair<Key, Settlement>*> takenOver;
    std::map<std::string, std::vector<const std::pair<Key, Settlement>*>> rest;
    {
        const CLock lock(m_mutex);
        for (const auto& [userId, rows] : byUser) {
            const bool first = userId == firstUser;
            for (const auto* row : rows) {
                const auto found = m_settled.find(row->first);
                if (found == m_settled.end()) {
                    if (first) takenOver.push_back(row);
                } else if (found->second.number == row->second.number) {
                    m_settled.erase(found);
                    m_removing.insert(row->first);
                    if (!first) rest[userId].push_back(row);
                }
            }
        }
    }
    ResultCode result = kOk;
    for (auto each = rest.begin(); result == kOk && each != rest.end(); ++each) {
        result = write(db::GKDB_DeleteNodeSyncs, each->first, each->second);
    }
    if (result == kOk) result = write(db::GKDB_AddNodeSyncs, firstUser, takenOver);
    result = transaction.Finish(result);
    {
        const CLock lock(m_mutex);
        for (const auto& [key, settlement] : removed) {
            m_removing.erase(key);
        }
    }
    if (result == kOk) return true;

    // Their rows are pending again, and are delivered once more when the terminal asks for what it is owed.
    for (const auto& [key, settlement] : removed) {
        m_terminals.Update(key.first, [](NodeState& state) { state.SetFlag(kNodeFlagSyncPending, true); });
    }
    return false;
}

CPendingRows::Key CPendingRows::KeyOf(NodeId node, const std::string& userId) {
    return {node, ToUpper(userId)};
}

bool CPendingRows::IsSettled(NodeId node, const std::string& userId) const {
    const CLock lock(m_mutex);
    const Key key = KeyOf(node, userId);
    return m_settled.contains(key) || m_removing.contains(key);
}

bool CPendingRows::AnySettledOn(NodeId node) const {
    const CLock lock(m_mutex);
    const Key lowest{node, std::string()};
    const auto settled = m_settled.lower_bound(lowest);
    const auto removing = m_removing.lower_bound(lowest);
    return (settled != m_settled.end() && settled->first.first == node) ||
           (removing != m_removing.end() && removing->first == node);
}

void CPendingRows::Cancel(NodeId node, const std::string& userId) {
    const CLock lock(m_mutex);
    const Key key = KeyOf(node, userId);
    m_settled.erase(key);
    m_removing.erase(key);
}

void CPendingRows::PostRetry(NodeId node, const std::string& userId, Duration delay) {
    m_jobs.Post(
        node,
        [this, node, userId, delay] {
            if (!TryToQueue(m_database, node, userId)) PostRetry(node, userId, std::min(2 * delay, kLongestRetryDelay));
        },
        delay);
}

void CPendingRows::RemoveInBatches(const std::stop_token& stop) {
    CUniqueLock lock(m_mutex);
    while (m_settledMore.wait(lock, stop, [this]() GK_REQUIRES(m_mutex) { return !m_settled.empty(); })) {
        m_settledMore.wait_for(lock, stop, kGathering, [] { return false; });
        lock.Unlock();
        const bool removed = RemoveSettled();
        lock.Lock();
        if (!removed) m_settledMore.wait_for(lock, stop, kBatchRetryDelay, [] { return false; });
    }
    lock.Unlock();
    RemoveSettled();
}

}  // namespace gk::server
