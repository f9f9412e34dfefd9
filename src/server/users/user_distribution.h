#pragma once

#include <functional>
#include <span>
#include <string>

#include "fingerprint/engine.h"
#include "platform/timer_queue.h"
#include "protocol/edition.h"
#include "protocol/terminal_records.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"

namespace gk::server {

/// Who is making a change.
struct ChangeContext {
    CDatabase& database;                        ///< Has no transaction of this thread open.
    std::function<void(NodeId)> beforeCommand;  ///< Lets a console know that it has to wait. May be empty.
};

/// Terminals that a change concerned, and how many of them did not get it.
struct DeliveryCounts {
    int handled = 0;
    int failed = 0;

    void Count(ResultCode delivery) {
        ++handled;
        if (delivery != kOk) ++failed;
    }
};

/// Carries changes of users to the terminals that store them, and loses none.
///
/// Every delivery ends in one of two ways. The terminal has taken it, the result is `kOk`, and no synchronisation row
/// is pending for that user there. Or the result says why not, and a row is pending. A terminal that is offline, not
/// trusted or mismatched is sent nothing and gets the row.
///
/// The `user` of a download is a copy from the cache. When a later change or a revocation has overtaken it, the
/// terminal is put right before the delivery ends, so that an old copy never has the last word.
///
/// Deliveries wait for the terminal: hold no transaction and no `CUserCache::CEditor`. Node ids must be valid.
class CUserDistribution {
public:
    /// One command to a terminal of this model.
    using Command = std::function<ResultCode(CTerminalModel)>;

    /// Rows that the database refused are retried on `jobs` through `mainDatabase`.
    CUserDistribution(CEdition edition, const fingerprint::CEngine& engine, const CUserCache& users,
                      CTerminalRegistry& terminals, CTimerQueue& jobs, CDatabase& mainDatabase)
        : m_edition(edition),
          m_engine(engine),
          m_users(users),
          m_terminals(terminals),
          m_jobs(jobs),
          m_mainDatabase(mainDatabase) {}

    /// Downloads the user. A terminal that has him already counts as done, unless a pending row says that its copy is
    /// stale: then he is replaced.
    ResultCode Store(const ChangeContext& context, NodeId node, const UserCacheEntry& user);

    /// Deletes the user from the terminal and downloads him anew.
    ResultCode Replace(const ChangeContext& context, NodeId node, const UserCacheEntry& user);

    /// Sends the command that turns the terminal's copy into `user`. When a row is pending he is replaced instead.
    ResultCode Update(const ChangeContext& context, NodeId node, const UserCacheEntry& user, const Command& command);

    /// The same for new fingers, of which a terminal without a sensor need not hear.
    ResultCode UpdateFingerprint(const ChangeContext& context, NodeId node, const UserCacheEntry& user);

    /// A terminal that does not have the user counts as done.
    ResultCode Remove(const ChangeContext& context, NodeId node, const std::string& userId);

    /// For a user whom the terminal should not hold. Only a pending row suggests that it does, so only then is he
    /// removed.
    ResultCode RemoveIfPending(const ChangeContext& context, NodeId node, const std::string& userId);

    /// Queues the rows for removals that are about to be sent, so that a crash on the way forgets none. Rows that the
    /// database refuses are left to those removals.
    static void QueueAhead(CDatabase& database, std::span<const NodeId> nodes, const std::string& userId);

    /// Queues the row. When the database refuses it, it is tried again, less and less often, until it is taken.
    void Queue(CDatabase& database, NodeId node, const std::string& userId);

    /// Makes the terminal's flag for pending rows agree with the database; with node 0, that of every terminal.
    ResultCode RefreshNodeSyncFlags(CDatabase& database, NodeId node);

    GKUserProperty PropertyOf(const UserCacheEntry& user, NodeId node) const {
        return user.PropertyAt(node, m_edition);
    }

    /// Empty when he has no usable fingerprint.
    GKFingerprintBlock TemplatesOf(const UserCacheEntry& user) const;

private:
    /// What every delivery is made of: runs `send`, then clears the user's row or queues one.
    ResultCode Deliver(const ChangeContext& context, NodeId node, const std::string& userId, const Command& send);

    /// A delivery that leaves the terminal holding `user`, followed by whatever has overtaken it.
    ResultCode Download(const ChangeContext& context, NodeId node, const UserCacheEntry& user, const Command& send);

    ResultCode SendUser(const ChangeContext& context, NodeId node, CTerminalModel model,
                        const UserCacheEntry& user) const;
    ResultCode SendUserAnew(const ChangeContext& context, NodeId node, CTerminalModel model,
                            const UserCacheEntry& user) const;
    void PostNodeSync(NodeId node, const std::string& userId, Duration delay);

    const CEdition m_edition;
    const fingerprint::CEngine& m_engine;
    const CUserCache& m_users;
    CTerminalRegistry& m_terminals;
    CTimerQueue& m_jobs;
    CDatabase& m_mainDatabase;
};

/// The order of a download: the first samples of both fingers, then the second samples.
GKFingerprintBlock DownloadBlockOf(const fingerprint::Fingers& fingers);

}  // namespace gk::server
