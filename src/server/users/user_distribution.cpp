#include "server/users/user_distribution.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/node_flags.h"
#include "server/storage/database.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

/// Lets a terminal that has just logged in have its answer first.
constexpr Duration kDeliveryDelay = std::chrono::seconds(1);

void Announce(const ChangeContext& context, NodeId node) {
    if (context.beforeCommand) context.beforeCommand(node);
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
        const ResultCode result = Settle(context, node, userId, user, user, /*evenIfStored=*/false);
        m_listCheck.Recheck(node);
        return result;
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
    if (const ResultCode result = SendIfTaken(node, send); result != kOk) {
        m_rows.Queue(context.database, node, userId);
        return result;
    }
    const ResultCode result = Settle(context, node, userId, std::move(delivered), std::move(start), evenIfStored);
    m_listCheck.Recheck(node);
    return result;
}

ResultCode CUserDistribution::Settle(const ChangeContext& context, NodeId node, const std::string& userId,
                                     Holding delivered, Holding start, bool evenIfStored) {
    for (;;) {
        Holding now;
        {
            // A change writes its rows and its cache entry while it holds the editor, so a change that the cache does
            // not show yet has written no row yet either, and its own delivery will follow.
            auto editor = m_users.Edit();
            now = StoredCopy(userId, node);
            const bool settled = !delivered && evenIfStored ? Same(now, start, node) : Same(now, delivered, node);
            if (settled) {
                const bool written = context.rows && context.rows->written.test(node);
                if (written || m_rows.MayBePending(context.database, node, userId)) m_rows.Settle(node, userId);
                return kOk;
            }
        }

        // A later change has overtaken this delivery: the terminal gets what the cache holds now.
        const ResultCode result = SendIfTaken(node, [&](CTerminalModel model) {
            return now ? SendUserAnew(context, node, model, *now) : SendRemoval(context, node, userId);
        });
        if (result != kOk) {
            m_rows.Queue(context.database, node, userId);
            return result;
        }
        start = now;
        delivered = std::move(now);
        evenIfStored = false;
    }
}

/// The change's own row says nothing: what counts is whether one was pending before it.
bool CUserDistribution::WasStale(const ChangeContext& context, NodeId node, const std::string& userId) const {
    if (context.rows && context.rows->written.test(node)) return context.rows->stale.test(node);
    return m_rows.MayBePending(context.database, node, userId);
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
    m_listCheck.Recheck(node);
    return result;
}

namespace {

/// The deliveries of one change that run among the jobs, and what came of them.
struct FanOut {
    explicit FanOut(std::size_t deliveries) : running(deliveries) {}

    /// What came of them, once all have counted.
    DeliveryCounts WaitForAll() GK_EXCLUDES(mutex) {
        CUniqueLock lock(mutex);
        ended.Wait(lock, [this]() GK_REQUIRES(mutex) { return running == 0; });
        return counts;
    }

    CMutex mutex;
    CConditionVariable ended;
    std::size_t running GK_GUARDED_BY(mutex);
    DeliveryCounts counts GK_GUARDED_BY(mutex);
};

/// One terminal's delivery. It counts once it is gone, whether it ran or not.
class CTurn {
public:
    CTurn(FanOut& fanOut, NodeId node) : m_fanOut(fanOut), m_node(node) {}
    CTurn(const CTurn&) = delete;
    CTurn& operator=(const CTurn&) = delete;
    ~CTurn() {
        // The change may end as soon as the lock is free, and with it the fan-out.
        const CLock lock(m_fanOut.mutex);
        m_fanOut.counts.Count(m_result);
        // Only the last wakes the change, which waits for all of them.
        if (--m_fanOut.running == 0) m_fanOut.ended.NotifyAll();
    }

    void Run(const ChangeContext& context, const CUserDistribution::Delivery& deliver) {
        m_result = deliver(context, m_node);
    }

private:
    FanOut& m_fanOut;
    const NodeId m_node;
    ResultCode m_result = GKCOMSVR_ERR_CONNECTION_FAIL;  // Until it has run.
};

}  // namespace

DeliveryCounts CUserDistribution::DeliverToEach(const ChangeContext& context, std::span<const NodeId> nodes,
                                                const Delivery& deliver) {
    DeliveryCounts counts;
    if (nodes.size() <= 1 || CTerminalJobs::OnWorker()) {
        for (const NodeId node : nodes) {
            counts.Count(deliver(context, node));
        }
        return counts;
    }

    // The console hears from one delivery at a time.
    CMutex announcing;
    ChangeContext shared = context;
    if (context.beforeCommand) {
        shared.beforeCommand = [&announcing, &context](NodeId node) {
            const CLock lock(announcing);
            context.beforeCommand(node);
        };
    }
    FanOut fanOut(nodes.size());
    m_jobs.PostEach(nodes, [&](NodeId node) -> CTerminalJobs::Task {
        auto turn = std::make_shared<CTurn>(fanOut, node);
        return [turn, &shared, &deliver] { turn->Run(shared, deliver); };
    });
    return fanOut.WaitForAll();
}

ResultCode CUserDistribution::DeliverPending(CDatabase& database, NodeId node) {
    {
        const CLock lock(m_deliveringMutex);
        if (m_delivering.test(node)) return kOk;
        m_delivering.set(node);
    }
    ResultCode result = kOk;
    {
        // However the deliveries end, the terminal's next one must be able to start.
        const CDelivering delivering(*this, node);
        for (const std::string& userId : m_rows.PendingUsers(database, node, result)) {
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
    }
    const ResultCode refreshed = RefreshNodeSyncFlags(database, node);
    // Its settled rows may have been what held it out of step.
    m_listCheck.Recheck(node);
    return result == kOk ? refreshed : result;
}

CUserDistribution::CDelivering::~CDelivering() {
    const CLock lock(m_distribution.m_deliveringMutex);
    m_distribution.m_delivering.reset(m_node);
}

void CUserDistribution::ScheduleDelivery(NodeId node) {
    // One that waits to start delivers whatever is pending then, so a second adds nothing; and a terminal that holds
    // its deliveries up must not gather one more every minute.
    m_jobs.PostMerged(
        node, MergedTask::Delivery, [this, node] { DeliverPending(m_mainDatabase, node); }, kDeliveryDelay);
}

ResultCode CUserDistribution::SendIfTaken(NodeId node, const Command& send) const {
    const NodeState terminal = m_terminals.Get(node);
    if (!terminal.TakesUsers()) {
        return terminal.connected ? GKSERVER_ERROR_INVALID_NODE_STATUS : GKCOMSVR_ERR_CONNECTION_FAIL;
    }
    return send(terminal.model);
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
