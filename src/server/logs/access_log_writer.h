#pragma once

#include <span>
#include <vector>

#include "platform/mutex.h"
#include "protocol/login_log_records.h"
#include "protocol/result_codes.h"

namespace gk::server {

class CDatabase;

/// Commits access events, many with one commit.
///
/// A terminal asks nothing else while it waits for its upload, so that wait must not grow with the number of terminals.
/// The events that arrive during one commit therefore share the next, which one of their own threads makes. Each
/// thread is woken only when its row is done or its batch is its to write, not at the end of every batch.
class CAccessLogWriter {
public:
    explicit CAccessLogWriter(CDatabase& database) : m_database(database) {}

    /// Returns once the row is committed, or has failed. Any thread may call it.
    ResultCode Write(const GKDB_LOGINLOGINFO& row) GK_EXCLUDES(m_mutex);

private:
    struct Waiter {
        const GKDB_LOGINLOGINFO& row;
        ResultCode result = kOk;
        bool done = false;
        bool writes = false;  ///< It writes the next batch, of which it is the first.
        CConditionVariable woken;
    };

    /// How many of the batch, from the first, are committed or have failed for good.
    std::size_t CommitTogether(std::span<Waiter* const> batch);
    void CommitSingly(std::span<Waiter* const> batch);

    CDatabase& m_database;
    CMutex m_mutex;
    std::vector<Waiter*> m_nextBatch GK_GUARDED_BY(m_mutex);
    bool m_writing GK_GUARDED_BY(m_mutex) = false;  ///< While a batch is written, or its writer has been chosen.
};

}  // namespace gk::server
