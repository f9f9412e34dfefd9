#include "server/users/user_distribution.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "protocol/node_flags.h"
#include "protocol/node_lists.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

constexpr Duration kFirstRetryDelay = std::chrono::seconds(1);
constexpr Duration kLongestRetryDelay = std::chrono::minutes(1);

void Announce(const ChangeContext& context, NodeId node) {
    if (context.beforeCommand) context.beforeCommand(node);
}

/// A queue that cannot be read may hold the row.
bool MayBePending(CDatabase& database, NodeId node, const std::string& userId) {
    return db::GKDB_CheckNodeSync(database.Handle(), node, userId.c_str(), nullptr, nullptr, db::kLeaveOpen) !=
           GKDBSVR_ERR_NODATA_QUERIED;
}

/// Whether the terminal's copy was stale before the change that is being delivered: the change's own row says nothing.
bool WasStale(const ChangeContext& context, NodeId node, const std::string& userId) {
    if (context.rows && context.rows->written.test(node)) return context.rows->stale.test(node);
    return MayBePending(context.database, node, userId);
}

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

ResultCode SendRemoval(const ChangeContext& context, NodeId node, std::string_view userId) {
    Announce(context, node);
    const ResultCode result = termlink::GKCOM_DeleteUser(node, userId);
    return result == GKTERMINAL_ERR_NO_USER ? kOk : result;
}

}  // namespace

ResultCode CUserDistribution::Store(const ChangeContext& context, NodeId node, const UserCacheEntry& user) {
    const std::string userId = user.record.userid.String();
    return Download(context, node, user, [&](CTerminalModel model) {
        const ResultCode result = SendUser(context, node, model, user);
        if (result != GKTERMINAL_ERR_USER_EXIST) return result;
        return WasStale(context, node, userId) ? SendUserAnew(context, node, model, user) : kOk;
    });
}

ResultCode CUserDistribution::Replace(const ChangeContext& context, NodeId node, const UserCacheEntry& user) {
    return Download(context, node, user,
                    [&](CTerminalModel model) { return SendUserAnew(context, node, model, user); });
}

ResultCode CUserDistribution::Update(const ChangeContext& context, NodeId node, const UserCacheEntry& user,
                                     const Command& command) {
    if (WasStale(context, node, user.record.userid.String())) return Replace(context, node, user);
    return Download(context, node, user, [&](CTerminalModel model) {
        Announce(context, node);
        return command(model);
    });
}

ResultCode CUserDistribution::UpdateFingerprint(const ChangeContext& context, NodeId node, const UserCacheEntry& user) {
    if (!m_terminals.Get(node).model.TakesFingerprints()) {
        const std::string userId = user.record.userid.String();
        if (WasStale(context, node, userId)) return Replace(context, node, user);
        return Settle(context, node, userId, user, user, /*evenIfStored=*/false);
    }
    return Update(context, node, user, [&](CTerminalModel) {
        const GKFingerprintBlock templates = TemplatesOf(user);
        return termlink::GKCOM_UpdateUserFingerprint(node, user.record.userid, &templates);
    });
}

ResultCode CUserDistribution::Remove(const ChangeContext& context, NodeId node, const std::string& userId,
                                     bool evenIfStored) {
    return Deliver(
        context, node, userId, [&](CTerminalModel) { return SendRemoval(context, node, userId); }, std::nullopt,
        evenIfStored);
}

ResultCode CUserDistribution::RemoveIfPending(const ChangeContext& context, NodeId node, const std::string& userId) {
    return WasStale(context, node, userId) ? Remove(context, node, userId) : kOk;
}

ResultCode CUserDistribution::Deliver(const ChangeContext& context, NodeId node, const std::string& userId,
                                      const Command& send, Holding delivered, bool evenIfStored) {
    Holding start = StoredCopy(userId, node);
    const NodeState terminal = m_terminals.Get(node);
    ResultCode result = terminal.connected ? GKSERVER_ERROR_INVALID_NODE_STATUS : GKCOMSVR_ERR_CONNECTION_FAIL;
    if (terminal.TakesUsers()) result = send(terminal.model);
    if (result != kOk) {
        Queue(context.database, node, userId);
        return result;
    }
    return Settle(context, node, userId, std::move(delivered), std::move(start), evenIfStored);
}

ResultCode CUserDistribution::Settle(const ChangeContext& context, NodeId node, const std::string& userId,
                                     Holding delivered, Holding start, bool evenIfStored) {
    for (;;) {
        Holding now;
        {
            // Every change writes its row and its cache entry while it holds the editor, so a change that the cache
            // does not show yet has no row yet either, and its own delivery will follow.
            auto editor = m_users.Edit();
            now = StoredCopy(userId, node);
            const bool settled = !delivered && evenIfStored ? Same(now, start, node) : Same(now, delivered, node);
            if (settled) {
                // A row that cannot be deleted costs only one more download.
                if (MayBePending(context.database, node, userId)) {
                    db::GKDB_DeleteNodeSync(context.database.Handle(), node, userId.c_str(), nullptr, db::kCommit);
                }
                return kOk;
            }
        }

        // A later change has overtaken this delivery: the terminal gets what the cache holds now.
        const NodeState terminal = m_terminals.Get(node);
        ResultCode result = terminal.connected ? GKSERVER_ERROR_INVALID_NODE_STATUS : GKCOMSVR_ERR_CONNECTION_FAIL;
        if (terminal.TakesUsers()) {
            result = now ? SendUserAnew(context, node, terminal.model, *now) : SendRemoval(context, node, userId);
        }
        if (result != kOk) {
            Queue(context.database, node, userId);
            return result;
        }
        start = now;
        delivered = std::move(now);
        evenIfStored = false;
    }
}

CUserDistribution::Holding CUserDistribution::StoredCopy(const std::string& userId, NodeId node) const {
    Holding user = m_users.Find(userId);
    if (!user || !user->IsStoredOn(node)) return std::nullopt;
    return user;
}

bool CUserDistribution::Same(const Holding& a, const Holding& b, NodeId node) const {
    if (!a || !b) return !a && !b;
    return PropertyOf(*a, node) == PropertyOf(*b, node) && a->FingerprintText() == b->FingerprintText();
}

ResultCode CUserDistribution::Download(const ChangeContext& context, NodeId node, const UserCacheEntry& user,
                                       const Command& send) {
    return Deliver(context, node, user.record.userid.String(), send, user);
}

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
        // is sent nothing more.
        if (delivered != kOk && !m_terminals.Get(node).TakesUsers()) break;
    }
    {
        const std::lock_guard lock(m_deliveringMutex);
        m_delivering.reset(node);
    }
    const ResultCode refreshed = RefreshNodeSyncFlags(database, node);
    return result == kOk ? refreshed : result;
}

void CUserDistribution::ScheduleDelivery(NodeId node) {
    m_jobs.Post([this, node] { DeliverPending(m_mainDatabase, node); }, kFirstRetryDelay);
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

GKFingerprintBlock CUserDistribution::TemplatesOf(const UserCacheEntry& user) const {
    fingerprint::Fingers fingers;
    if (user.fingerprint) m_engine.Export(user.FingerprintText(), fingers);
    return DownloadBlockOf(fingers);
}

ResultCode CUserDistribution::SendUser(const ChangeContext& context, NodeId node, CTerminalModel model,
                                       const UserCacheEntry& user) const {
    const GKUserProperty property = PropertyOf(user, node);
    const GKFingerprintBlock templates = TemplatesOf(user);
    Announce(context, node);
    return termlink::GKCOM_RegisterUserEx(node, model.HardwareType(), &property, &templates);
}

ResultCode CUserDistribution::SendUserAnew(const ChangeContext& context, NodeId node, CTerminalModel model,
                                           const UserCacheEntry& user) const {
    const ResultCode result = SendRemoval(context, node, user.record.userid);
    return result == kOk ? SendUser(context, node, model, user) : result;
}

void CUserDistribution::PostNodeSync(NodeId node, const std::string& userId, Duration delay) {
    m_jobs.Post(
        [this, node, userId, delay] {
            if (!TryToQueue(m_mainDatabase, node, userId)) {
                PostNodeSync(node, userId, std::min(2 * delay, kLongestRetryDelay));
            }
        },
        delay);
}

GKFingerprintBlock DownloadBlockOf(const fingerprint::Fingers& fingers) {
    GKFingerprintBlock block;
    for (std::size_t finger = 0; finger < std::min(fingers.size(), GKFingerprintBlock::kFingers); ++finger) {
        const std::vector<Bytes>& samples = fingers[finger].samples;
        for (std::size_t sample = 0; sample < std::min(samples.size(), fingerprint::kSamplesPerFinger); ++sample) {
            block.slot[sample * GKFingerprintBlock::kFingers + finger] =
                GKTemplateSlot::From(samples[sample]).value_or(GKTemplateSlot{});
        }
    }
    return block;
}

}  // namespace gk::server
