#include "server/logs/access_log_writer.h"

#include <utility>

#include "server/storage/database.h"

namespace gk::server {
namespace {

/// The rows that a transaction of the batch writes before it lets another writer in: few enough that a change waits a
/// few milliseconds (2.5 on average and 5 at the 90th percentile while every terminal uploads), and enough that the
/// uploads' rate barely feels the commits that it adds.
constexpr std::size_t kRowsBeforeMakingWay = 24;

}  // namespace

ResultCode CAccessLogWriter::Write(const GKDB_LOGINLOGINFO& row) {
    Waiter self{row};
    CUniqueLock lock(m_mutex);
    m_nextBatch.push_back(&self);
    if (m_writing) {
        self.woken.Wait(lock, [&]() GK_REQUIRES(m_mutex) { return self.done || self.writes; });
        if (self.done) return self.result;
    }

    m_writing = true;
    const std::vector<Waiter*> batch = std::exchange(m_nextBatch, {});
    lock.Unlock();
    const std::size_t committed = batch.size() == 1 ? 0 : CommitTogether(batch);
    if (committed < batch.size()) CommitSingly(std::span(batch).subspan(committed));
    lock.Lock();

    // Under the lock, as a waiter that sees its row done may return and take its condition with it.
    for (Waiter* waiter : batch) {
        waiter->done = true;
        waiter->woken.NotifyOne();
    }
    if (m_nextBatch.empty()) {
        m_writing = false;
    } else {
        m_nextBatch.front()->writes = true;
        m_nextBatch.front()->woken.NotifyOne();
    }
    return self.result;
}

/// One failure, and a repeated upload is one, spoils the whole transaction in some databases; the rows from the first
/// that was not committed on are left to be written singly. A database that is lost fails them all: a commit whose
/// sync failed may stand in the file, and written again its rows would be taken for repeated uploads.
///
/// Another writer that waits for the database meanwhile, such as a change of users, is let in once the transaction has
/// a few rows: they are committed, and the rest follow in a transaction of their own. A batch makes way once, so a
/// change waits for a few rows rather than a whole batch, and the uploads still share their commits when writers keep
/// coming. The part that makes way does not wait for the disk: the sync of the rest covers it, and nobody hears of
/// either before then.
std::size_t CAccessLogWriter::CommitTogether(std::span<Waiter* const> batch) {
    std::size_t committed = 0;
    bool madeWay = false;
    const auto failAll = [&](ResultCode failure) {
        for (Waiter* waiter : batch) {
            waiter->result = failure;
        }
        return batch.size();
    };
    // Once the rows that made way are on the disk, or the database is lost, the batch says how far it got.
    const auto upTo = [&](std::size_t rows) {
        if (!madeWay) return rows;
        const ResultCode synced = m_database.AwaitCommits();
        return synced == kOk ? rows : failAll(synced);
    };
    while (committed < batch.size()) {
        CTransaction transaction(m_database);
        std::size_t written = committed;
        bool makesWay = false;
        while (written < batch.size()) {
            const ResultCode result =
                db::GKDB_WriteLoginEventLog(m_database.Handle(), &batch[written]->row, nullptr, db::kLeaveOpen);
            if (result != kOk) return upTo(committed);
            ++written;
            if (madeWay || written - committed < kRowsBeforeMakingWay) continue;
            std::int32_t waiting = 0;
            makesWay = db::GKDB_IsWriterWaiting(m_database.Handle(), &waiting) == kOk && waiting != 0;
            if (makesWay) break;
        }
        const ResultCode finished =
            transaction.Finish(kOk, makesWay ? CTransaction::Disk::Later : CTransaction::Disk::Await);
        if (finished == GKDBSVR_ERR_CONNECTION_LOST) return failAll(finished);
        if (finished != kOk) return upTo(committed);
        committed = written;
        madeWay = madeWay || makesWay;
    }
    return upTo(committed);
}

void CAccessLogWriter::CommitSingly(std::span<Waiter* const> batch) {
    for (Waiter* waiter : batch) {
        waiter->result = db::GKDB_WriteLoginEventLog(m_database.Handle(), &waiter->row, nullptr, db::kCommit);
    }
}

}  // namespace gk::server
