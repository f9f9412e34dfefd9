#include "db/storage/checkpointer.h"

#include <chrono>
#include <system_error>

#include "db/storage/failure.h"

namespace gk::db {
namespace {

/// A connection that has had nothing to copy for so long is closed, so that the last connection to the file is again
/// one of the writers', which copies the rest and removes the journal as it closes.
constexpr auto kIdleConnection = std::chrono::seconds(1);

}  // namespace

CCheckpointer::~CCheckpointer() {
    std::thread thread;
    {
        const CLock lock(m_mutex);
        m_stopping = true;
        thread = std::move(m_thread);
    }
    m_noted.NotifyAll();
    if (thread.joinable()) thread.join();
}

void CCheckpointer::NoteCommit(const FileIdentity& file) {
    {
        const CLock lock(m_mutex);
        if (!m_file) m_file = file;
        ++m_commits;
        if (!m_thread.joinable() && !m_stopping) {
            // The commit is made, under the writer gate, and must not fail now: a system out of threads leaves the
            // copies to the writers until a later commit starts it.
            try {
                m_thread = std::thread([this] { Copy(); });
            } catch (const std::system_error&) {
                return;
            }
        }
        if (m_commits - m_copied < kCommitsPerCopy) return;
    }
    m_noted.NotifyOne();
}

void CCheckpointer::CopyOnce(std::optional<CConnection>& connection) const {
    try {
        if (!connection) connection.emplace(DataSource{.name = m_database}, ConnectionOptions{.autoCommit = true});
        // Passive: it copies what no reader still needs, and waits for nobody.
        connection->Query({"PRAGMA wal_checkpoint(PASSIVE)"});
    } catch (const CFailure&) {
        // The writers copy by themselves once the journal is long, and then meet whatever failed here.
        connection.reset();
    }
}

void CCheckpointer::Copy() {
    std::optional<CConnection> connection;
    CUniqueLock lock(m_mutex);
    const auto due = [&]() GK_REQUIRES(m_mutex) { return m_stopping || m_commits - m_copied >= kCommitsPerCopy; };
    while (true) {
        if (!connection) {
            m_noted.Wait(lock, due);
        } else if (!m_noted.WaitFor(lock, kIdleConnection, due)) {
            // Closed outside the lock, which commits take under the writer gate: a last connection copies as it closes.
            lock.Unlock();
            connection.reset();
            lock.Lock();
            continue;
        }
        if (m_stopping) break;
        m_copied = m_commits;
        const FileIdentity file = *m_file;
        lock.Unlock();
        // Another file at the path is somebody's restore, which the writers' next commit finds; nothing is copied into
        // it, nor into the file that went, whose writers are done.
        const bool replaced = IdentityOf(m_database) != file;
        if (!replaced) CopyOnce(connection);
        lock.Lock();
        if (replaced) break;
    }
}

}  // namespace gk::db
