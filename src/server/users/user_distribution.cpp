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

/// False when another try may help. A row that the database can never take, such as one of a bad id, is given up.
bool TryToQueue(CDatabase& database, NodeId node, const std::string& userId) {
    const ResultCode result = db::GKDB_AddNodeSync(database.Handle(), node, userId.c_str(), nullptr, db::kCommit);
    return result == kOk || result == GKDBSVR_ERR_INVALID_PARAM;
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
        return MayBePending(context.database, node, userId) ? SendUserAnew(context, node, model, user) : kOk;
    });
}

ResultCode CUserDistribution::Replace(const ChangeContext& context, NodeId node, const UserCacheEntry& user) {
    return Download(context, node, user,
                    [&](CTerminalModel model) { return SendUserAnew(context, node, model, user); });
}

ResultCode CUserDistribution::Update(const ChangeContext& context, NodeId node, const UserCacheEntry& user,
                                     const Command& command) {
    if (MayBePending(context.database, node, user.record.userid.String())) return Replace(context, node, user);
    return Download(context, node, user, [&](CTerminalModel model) {
        Announce(context, node);
        return command(model);
    });
}

ResultCode CUserDistribution::UpdateFingerprint(const ChangeContext& context, NodeId node, const UserCacheEntry& user) {
    if (!m_terminals.Get(node).model.TakesFingerprints()) {
        return MayBePending(context.database, node, user.record.userid.String()) ? Replace(context, node, user) : kOk;
    }
    return Update(context, node, user, [&](CTerminalModel) {
        const GKFingerprintBlock templates = TemplatesOf(user);
        return termlink::GKCOM_UpdateUserFingerprint(node, user.record.userid, &templates);
    });
}

ResultCode CUserDistribution::Remove(const ChangeContext& context, NodeId node, const std::string& userId) {
    return Deliver(context, node, userId, [&](CTerminalModel) { return SendRemoval(context, node, userId); });
}

ResultCode CUserDistribution::RemoveIfPending(const ChangeContext& context, NodeId node, const std::string& userId) {
    return MayBePending(context.database, node, userId) ? Remove(context, node, userId) : kOk;
}

ResultCode CUserDistribution::Deliver(const ChangeContext& context, NodeId node, const std::string& userId,
                                      const Command& send) {
    // A row that appears during the command is about a later change, which this delivery does not settle.
    const bool wasPending = MayBePending(context.database, node, userId);
    const NodeState terminal = m_terminals.Get(node);
    ResultCode result = terminal.connected ? GKSERVER_ERROR_INVALID_NODE_STATUS : GKCOMSVR_ERR_CONNECTION_FAIL;
    if (terminal.TakesUsers()) result = send(terminal.model);

    if (result != kOk) {
        Queue(context.database, node, userId);
    } else if (wasPending) {
        // A row that cannot be deleted costs only one more download.
        db::GKDB_DeleteNodeSync(context.database.Handle(), node, userId.c_str(), nullptr, db::kCommit);
    }
    return result;
}

ResultCode CUserDistribution::Download(const ChangeContext& context, NodeId node, const UserCacheEntry& user,
                                       const Command& send) {
    const std::string userId = user.record.userid.String();
    if (const ResultCode result = Deliver(context, node, userId, send); result != kOk) return result;

    // The cache changes before its command is sent, so a change that does not show yet will reach the terminal later.
    const std::optional<UserCacheEntry> now = m_users.Find(userId);
    if (!now || !now->IsStoredOn(node)) return Remove(context, node, userId);
    const bool isCurrent =
        PropertyOf(*now, node) == PropertyOf(user, node) && now->FingerprintText() == user.FingerprintText();
    return isCurrent ? kOk : Replace(context, node, *now);
}

void CUserDistribution::QueueAhead(CDatabase& database, std::span<const NodeId> nodes, const std::string& userId) {
    if (nodes.empty()) return;
    CTransaction transaction(database);
    for (const NodeId node : nodes) {
        if (db::GKDB_AddNodeSync(database.Handle(), node, userId.c_str(), nullptr, db::kLeaveOpen) != kOk) return;
    }
    transaction.Finish(kOk);
}

void CUserDistribution::Queue(CDatabase& database, NodeId node, const std::string& userId) {
    if (!TryToQueue(database, node, userId)) PostNodeSync(node, userId, kFirstRetryDelay);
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
