#pragma once

#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mutex.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_records.h"
#include "server/terminals/terminal_jobs.h"
#include "server/terminals/terminal_registry.h"

namespace gk::server {

class CDatabase;

/// The synchronisation rows that a change wrote in its own transaction, and which of those terminals had a row
/// pending already, so that their copies were stale before the change.
struct QueuedRows {
    std::bitset<kMaxNodeId + 1> written;
    std::bitset<kMaxNodeId + 1> stale;
};

/// What each terminal is still owed, as rows of the database: one for each user whose change it has not taken yet.
///
/// A change writes its rows in its own transaction, so nothing that a console was told is lost with the server. A row
/// that a delivery has settled needs no commit of its own to go: one that a crash leaves behind is delivered once more,
/// which a terminal that holds the change already takes without harm. So settled rows count as gone at once, and a
/// thread of their own deletes them in batches, a commit for every two users, which no change waits for and a delivery
/// only when it queues its row again, for one part at most.
///
/// A settled row that a later change takes over before its batch is committed stays: the change cancels the removal
/// while it writes, and a batch looks again once it holds the writer's turn, before it commits.
class CPendingRows {
public:
    /// Rows that the database refused are retried on `jobs` through `database`, which the batches use too.
    CPendingRows(CTerminalRegistry& terminals, CTerminalJobs& jobs, CDatabase& database);

    /// Deletes what is settled, then ends the thread.
    ~CPendingRows();

    CPendingRows(const CPendingRows&) = delete;
    CPendingRows& operator=(const CPendingRows&) = delete;

    /// Writes a row for each of the terminals inside the transaction that the caller has open for the change and has
    /// written to already, so that it holds the writer's turn; notes in `rows` what it wrote. A row that is pending
    /// already keeps the time of the older change. A failure is the change's: roll it back.
    ResultCode QueueWithChange(CDatabase& database, std::span<const NodeId> nodes, const std::string& userId,
                               QueuedRows& rows);

    /// Queues the row, unless one is pending. When the database refuses it, it is tried again, less and less often,
    /// until it is taken.
    void Queue(CDatabase& database, NodeId node, const std::string& userId);

    /// The terminal holds what it is owed of the user: his row goes with the next batch.
    void Settle(NodeId node, const std::string& userId);

    /// False only when no row is pending. A queue that cannot be read may hold the row.
    bool MayBePending(CDatabase& database, NodeId node, const std::string& userId) const;

    /// The users whose rows are pending on the terminal, the oldest change first.
    std::vector<std::string> PendingUsers(CDatabase& database, NodeId node, ResultCode& result) const;

    /// Makes the terminal's flag for pending rows agree with the database; with node 0, that of every terminal.
    ResultCode RefreshNodeSyncFlags(CDatabase& database, NodeId node);

    /// Deletes the rows settled so far, with a commit for every few users, once a part of another batch that is under
    /// way has ended. False when the database refused one, and the rest wait for the next batch. The thread calls it;
    /// so may whoever must see them gone.
    bool RemoveSettled() GK_EXCLUDES(m_batchMutex, m_mutex);

private:
    /// A terminal and a user's id in capitals, as the cache compares them.
    using Key = std::pair<NodeId, std::string>;

    static Key KeyOf(NodeId node, const std::string& userId);
    bool IsSettled(NodeId node, const std::string& userId) const GK_EXCLUDES(m_mutex);
    bool AnySettledOn(NodeId node) const GK_EXCLUDES(m_mutex);
    void Cancel(NodeId node, const std::string& userId) GK_EXCLUDES(m_mutex);
    void PostRetry(NodeId node, const std::string& userId, Duration delay);
    void RemoveInBatches(const std::stop_token& stop) GK_EXCLUDES(m_mutex);

    CTerminalRegistry& m_terminals;
    CTerminalJobs& m_jobs;
    CDatabase& m_database;

    mutable CMutex m_mutex;
    std::condition_variable_any m_settledMore;
    /// The number tells a batch whether the row was settled again meanwhile.
    struct Settlement {
        std::uint64_t number = 0;
        std::string userId;  ///< As the row has it.
    };
    /// Deletes those of the rows that are still settled as they were, with one commit. False when the database refused
    /// it: the rows stay settled when it refused the first deletion, and are pending again, their terminals told to ask
    /// for them, when it refused a later one or the commit.
    bool RemovePart(const std::vector<std::pair<Key, Settlement>>& candidates) GK_EXCLUDES(m_batchMutex, m_mutex);

    // The settled rows that no committed batch has deleted yet, and those that a batch is deleting, which other
    // connections still see until it has committed.
    std::map<Key, Settlement> m_settled GK_GUARDED_BY(m_mutex);
    std::set<Key> m_removing GK_GUARDED_BY(m_mutex);
    std::uint64_t m_settlements GK_GUARDED_BY(m_mutex) = 0;
    CMutex m_batchMutex;  // One part of a batch at a time; taken before `m_mutex`.

    std::jthread m_remover;  // Last, so that it ends before the rest goes.
};

}  // namespace gk::server
