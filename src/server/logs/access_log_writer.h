#pragma once

#include <condition_variable>
#include <mutex>
#include <span>
#include <vector>

#include "protocol/login_log_records.h"
#include "server/storage/database.h"

namespace gk::server {

/// Commits access events, many with one commit.
///
/// A terminal asks nothing else while it waits for its upload, so that wait must not grow with the number of terminals.
/// The events that arrive during one commit therefore share the next, which one of their own threads makes.
class CAccessLogWriter {
public:
    explicit CAccessLogWriter(CDatabase& database) : m_database(database) {}

    /// Returns once the row is committed, or has failed. Any thread may call it.
    ResultCode Write(const GKDB_LOGINLOGINFO& row);

private:
    struct Waiter {
        const GKDB_LOGINLOGINFO& row;
        ResultCode result = kOk;
        bool done = false;
    };

    bool CommitTogether(std::span<Waiter* const> batch);
    void CommitSingly(std::span<Waiter* const> batch);

    CDatabase& m_database;
    std::mutex m_mutex;
    std::condition_variable m_batchEnded;
    std::vector<Waiter*> m_nextBatch;
    bool m_writing = false;
};

}  // namespace gk::server
