#include "db/storage/journal_sync.h"

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/storage/failure.h"

namespace gk::db {
namespace {

bool IsSameFile(int descriptor, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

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
        if (!m_descriptor || !IsSameFile(m_descriptor->Get(), m_journal)) {
            CDescriptor opened(open(m_journal.c_str(), O_RDONLY | O_CLOEXEC));
            if (!opened) return false;
            m_descriptor = std::make_shared<const CDescriptor>(std::move(opened));
        }
        descriptor = m_descriptor;
    }
    return fdatasync(descriptor->Get()) == 0;
}

}  // namespace gk::db
