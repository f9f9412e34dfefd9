#include "server/logs/access_log_writer.h"

#include <utility>

#include "server/storage/database.h"

namespace gk::server {

ResultCode CAccessLogWriter::Write(const GKDB_LOGINLOGINFO& row) {
    Waiter self{row};
    CUniqueLock lock(m_mutex);
    m_nextBatch.push_back(&self);
    m_batchEnded.Wait(lock, [&]() GK_REQUIRES(m_mutex) { return self.done || !m_writing; });
    if (self.done) return self.result;

    m_writing = true;
    const std::vector<Waiter*> batch = std::exchange(m_nextBatch, {});
    lock.Unlock();
    if (batch.size() == 1 || !CommitTogether(batch)) CommitSingly(batch);
    lock.Lock();

    for (Waiter* waiter : batch) {
        waiter->done = true;
    }
    m_writing = false;
    m_batchEnded.NotifyAll();
    return self.result;
}

/// One failure, and a repeated upload is one, spoils the whole transaction in some databases.
bool CAccessLogWriter::CommitTogether(std::span<Waiter* const> batch) {
    CTransaction transaction(m_database);
    for (const Waiter* waiter : batch) {
        if (db::GKDB_WriteLoginEventLog(m_database.Handle(), &waiter->row, nullptr, db::kLeaveOpen) != kOk)
            return false;
    }
    return transaction.Finish(kOk) == kOk;
}

void CAccessLogWriter::CommitSingly(std::span<Waiter* const> batch) {
    for (Waiter* waiter : batch) {
        waiter->result = db::GKDB_WriteLoginEventLog(m_database.Handle(), &waiter->row, nullptr, db::kCommit);
    }
}

}  // namespace gk::server
