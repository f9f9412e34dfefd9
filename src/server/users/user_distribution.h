#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "fingerprint/engine.h"
#include "platform/mutex.h"
#include "protocol/edition.h"
#include "protocol/terminal_records.h"
#include "server/terminals/terminal_jobs.h"
#include "server/users/pending_rows.h"
#include "server/users/user_cache.h"
#include "server/users/user_list_check.h"

namespace gk::server {

class CDatabase;
class CTerminalRegistry;

/// The console's line of a change in the system log, which the change writes in its own transaction: the change costs
/// one commit, and the line and the change stand or fall together.
struct ChangeLogLine {
    std::function<ResultCode()> write;  ///< Without committing.
    bool committed = false;             ///< Once a change has committed it; later changes of the request leave it.
};

/// Who is making a change.
struct ChangeContext {
    CDatabase& database;                        ///< Has no transaction of this thread open.
    std::function<void(NodeId)> beforeCommand;  ///< Lets a console know that it has to wait. May be empty.
    const QueuedRows* rows = nullptr;           ///< When the change queued its terminals together with itself.
    ChangeLogLine* logLine = nullptr;           ///< May be null, when no line is written with the change.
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
/// A change writes a synchronisation row for every terminal that it concerns in the transaction that stores it
/// (`QueueWithChange`), so that a server that dies before the terminals have heard of it still owes it to them when it
/// starts again. The row is settled only once the terminal has acknowledged what the cache says it should hold: every
/// delivery ends either with the terminal holding that, the result `kOk` and the row settled, or with the result saying
/// why not and a row pending. A terminal that is offline, not trusted or mismatched is sent nothing and keeps the row.
/// `DeliverPending` works off what is left, oldest change first, when the terminal is back.
///
/// The `user` of a download is a copy from the cache. When a later change or a revocation has overtaken it, the
/// terminal is put right before the delivery ends, so that an old copy never has the last word; the row of the later
/// change stays until the terminal holds its outcome.
///
/// Deliveries wait for the terminal: hold no transaction and no `CUserCache::CEditor`. Node ids must be valid.
class CUserDistribution {
public:
    /// One command to a terminal of this model.
    using Command = std::function<ResultCode(CTerminalModel)>;

    /// Rows that the database refused are retried on `jobs` through `mainDatabase`. `listCheck` hears of every
    /// delivery, which may have put an out-of-step terminal right.
    CUserDistribution(CEdition edition, const fingerprint::CEngine& engine, CUserCache& users,
                      CTerminalRegistry& terminals, CTerminalJobs& jobs, CDatabase& mainDatabase,
                      CUserListCheck& listCheck)
        : m_edition(edition),
          m_engine(engine),
          m_users(users),
          m_terminals(terminals),
          m_jobs(jobs),
          m_mainDatabase(mainDatabase),
          m_listCheck(listCheck),
          m_rows(terminals, jobs, mainDatabase) {}

    /// Downloads the user. A terminal that has him already counts as done, unless a pending row says that its copy is
    /// stale: then he is replaced.
    ResultCode Store(const ChangeContext& context, NodeId node, const UserCacheEntry& user);

    /// Deletes the user from the terminal and downloads him anew.
    ResultCode Replace(const ChangeContext& context, NodeId node, const UserCacheEntry& user);

    /// Sends the command that turns the terminal's copy into `user`. When a row is pending he is replaced instead.
    ResultCode Update(const ChangeContext& context, NodeId node, const UserCacheEntry& user, const Command& command);

    /// The same for new fingers, of which a terminal without a sensor need not hear.
    ResultCode UpdateFingerprint(const ChangeContext& context, NodeId node, const UserCacheEntry& user);

    /// A terminal that does not have the user counts as done. `evenIfStored` removes one whom the cache still stores
    /// there but who is not to be served, such as one who has expired.
    ResultCode Remove(const ChangeContext& context, NodeId node, const std::string& userId, bool evenIfStored = false);

    /// Runs `send`, which leaves the terminal holding none of the users, whose rows the change wrote; then settles each
    /// row as `Remove` does. What the terminal does not take stays queued for all of them.
    ResultCode RemoveAll(const ChangeContext& context, NodeId node, std::span<const std::string> userIds,
                         const Command& send);

    /// For a user whom the terminal should not hold. Only a pending row suggests that it does, so only then is he
    /// removed.
    ResultCode RemoveIfPending(const ChangeContext& context, NodeId node, const std::string& userId);

    /// Writes the change's rows for the terminals, as `CUserChange::Queue` asks: see `CPendingRows::QueueWithChange`.
    ResultCode QueueWithChange(CDatabase& database, std::span<const NodeId> nodes, const std::string& userId,
                               QueuedRows& rows) {
        return m_rows.QueueWithChange(database, nodes, userId, rows);
    }

    CPendingRows& Rows() { return m_rows; }

    /// One delivery of a change to one terminal.
    using Delivery = std::function<ResultCode(const ChangeContext&, NodeId)>;

    /// Delivers a change to each of the terminals side by side, each among its terminal's jobs, and waits for all of
    /// them: a terminal still takes one command at a time, but one that is busy or slow holds up only its own
    /// delivery. A delivery that the jobs never run, as when they stop, counts as failed, and its row stays pending.
    /// From a task of the jobs they run one after the other, since its terminal's queue waits for it.
    DeliveryCounts DeliverToEach(const ChangeContext& context, std::span<const NodeId> nodes, const Delivery& deliver);

    /// Brings the terminal in line with the cache for every user that has a row pending there, in the order of their
    /// changes, and stops when the terminal goes; the first failure is the result. One delivery for a terminal runs at
    /// a time; a second that is asked for meanwhile is left to the next one.
    ResultCode DeliverPending(CDatabase& database, NodeId node);

    /// Runs `DeliverPending` among the terminal's jobs a second from now, when it has had its log-in answered. One
    /// scheduled before that has not started gives its place to this one.
    void ScheduleDelivery(NodeId node);

    /// Makes the terminal's flag for pending rows agree with the database; with node 0, that of every terminal.
    ResultCode RefreshNodeSyncFlags(CDatabase& database, NodeId node) {
        return m_rows.RefreshNodeSyncFlags(database, node);
    }

    GKUserProperty PropertyOf(const UserCacheEntry& user, NodeId node) const {
        return user.PropertyAt(node, m_edition);
    }

    /// Empty when he has no usable fingerprint.
    GKFingerprintBlock TemplatesOf(const UserCacheEntry& user) const;

private:
    /// What a terminal holds of a user: a copy of him, or nothing.
    using Holding = std::optional<UserCacheEntry>;

    /// Ends the terminal's turn of `DeliverPending`.
    class CDelivering {
    public:
        CDelivering(CUserDistribution& distribution, NodeId node) : m_distribution(distribution), m_node(node) {}
        CDelivering(const CDelivering&) = delete;
        CDelivering& operator=(const CDelivering&) = delete;
        ~CDelivering();

    private:
        CUserDistribution& m_distribution;
        const NodeId m_node;
    };

    /// What every delivery is made of: runs `send`, which leaves the terminal holding `delivered`, then settles the
    /// user's row, or queues one when the terminal did not take it.
    ResultCode Deliver(const ChangeContext& context, NodeId node, const std::string& userId, const Command& send,
                       Holding delivered, bool evenIfStored = false);

    /// Settles the row once the terminal holds what the cache says, and otherwise sends it that first.
    ResultCode Settle(const ChangeContext& context, NodeId node, const std::string& userId, Holding delivered,
                      Holding start, bool evenIfStored);

    /// Runs `send` when the terminal takes users now, and otherwise says why not.
    ResultCode SendIfTaken(NodeId node, const Command& send) const;

    /// The user as the terminal should hold him now, or nothing.
    Holding StoredCopy(const std::string& userId, NodeId node) const;
    bool Same(const Holding& a, const Holding& b, NodeId node) const;

    /// A delivery that leaves the terminal holding `user`, followed by whatever has overtaken it.
    ResultCode Download(const ChangeContext& context, NodeId node, const UserCacheEntry& user, const Command& send);

    ResultCode SendUser(const ChangeContext& context, NodeId node, CTerminalModel model,
                        const UserCacheEntry& user) const;
    ResultCode SendUserAnew(const ChangeContext& context, NodeId node, CTerminalModel model,
                            const UserCacheEntry& user) const;
    /// Whether the terminal's copy was stale before the change that is being delivered.
    bool WasStale(const ChangeContext& context, NodeId node, const std::string& userId) const;

    const CEdition m_edition;
    const fingerprint::CEngine& m_engine;
    CUserCache& m_users;
    CTerminalRegistry& m_terminals;
    CTerminalJobs& m_jobs;
    CDatabase& m_mainDatabase;
    CUserListCheck& m_listCheck;

    CPendingRows m_rows;

    CMutex m_deliveringMutex;
    std::bitset<kMaxNodeId + 1> m_delivering
        GK_GUARDED_BY(m_deliveringMutex);  // The terminals that `DeliverPending` works on.
};

/// The order of a download: the first samples of both fingers, then the second samples.
GKFingerprintBlock DownloadBlockOf(const fingerprint::Fingers& fingers);

}  // namespace gk::server
