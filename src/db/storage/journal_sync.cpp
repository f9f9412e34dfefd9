#include "db/storage/journal_sync.h"

#include <algorithm>
#include <cerrno>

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
        if (m_isSyncing) {
            // That sync may have begun before the commit; the loop then starts the next one.
            m_synced.Wait(lock, [this]() GK_REQUIRES(m_mutex) { return !m_isSyncing; });
            continue;
        }
        m_isSyncing = true;
        const std::uint64_t covered = m_committed;
        lock.Unlock();
        bool synced = false;
        {
            const CLock syncing(m_syncing);
            synced = Sync();
        }
        lock.Lock();
        m_isSyncing = false;
        if (synced) m_onDisk = std::max(m_onDisk, covered);
        m_synced.NotifyAll();
        if (!synced) throw CFailure(GKDBSVR_ERR_SQLENDTRAN, "The database's journal could not be written to the disk");
    }
}

bool CJournalSync::Sync() {
    if (!m_descriptor || !IsSameFile(m_descriptor.Get(), m_journal)) {
        m_descriptor = CDescriptor(open(m_journal.c_str(), O_RDONLY | O_CLOEXEC));
    }
    // A journal that is gone was checkpointed into the file, with a sync, before it went.
    if (!m_descriptor) return errno == ENOENT;
    return fdatasync(m_descriptor.Get()) == 0;
}

}  // namespace gk::db
