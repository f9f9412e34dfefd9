#include "db/storage/journal_sync.h"

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "db/storage/failure.h"

namespace gk::db {

std::uint64_t CJournalSync::NoteCommit() {
    const CLock lock(m_mutex);
    return ++m_committed;
}

void CJournalSync::AwaitDisk(std::uint64_t commit) {
    CUniqueLock lock(m_mutex);
    while (m_onDisk < commit) {
        if (m_failed) throw CFailure(GKDBSVR_ERR_CONNECTION_LOST, "The database's journal could not be synced");
        if (m_covered >= commit) {
            // A sync that began after the commit is under way.
            m_synced.Wait(lock);
            continue;
        }
        const std::uint64_t covered = m_committed;
        m_covered = std::max(m_covered, covered);
        lock.Unlock();
        const bool synced = Sync();
        lock.Lock();
        if (synced) {
            m_onDisk = std::max(m_onDisk, covered);
        } else {
            m_failed = true;
        }
        m_synced.NotifyAll();
    }
}

bool CJournalSync::Sync() {
    std::shared_ptr<const CDescriptor> descriptor;
    {
        const CLock lock(m_mutex);
        const std::optional<FileIdentity> named = IdentityOf(m_journal);
        if (!named) return false;
        if (!m_descriptor || m_opened != named) {
            CDescriptor opened(open(m_journal.c_str(), O_RDONLY | O_CLOEXEC));
            if (!opened) return false;
            m_descriptor = std::make_shared<const CDescriptor>(std::move(opened));
            // Taken before the open: a journal that replaced it meanwhile is opened anew at the next sync.
            m_opened = named;
        }
        descriptor = m_descriptor;
    }
    return fdatasync(descriptor->Get()) == 0;
}

}  // namespace gk::db
