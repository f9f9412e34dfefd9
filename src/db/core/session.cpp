#include "db/core/session.h"

#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <unistd.h>

#include "db/core/handle.h"

namespace gk::db {
namespace {

constexpr std::array<std::string_view, 2> kJournalSuffixes = {"-wal", "-shm"};

CFailure FileLost(const std::string& path) {
    return CFailure(GKDBSVR_ERR_CONNECTION_LOST,
                    fmt::format("The database file {} has been deleted or replaced while it was open", path));
}

void RollBackOn(std::optional<CConnection>& link) {
    try {
        if (link) link->RollBack();
    } catch (const CFailure&) {
        link.reset();  // This rolls back too.
    }
}

CFailure FileDamaged(const std::string& path, std::string_view reason) {
    return CFailure(GKDBSVR_ERR_CONNECTION_LOST, fmt::format("The database file {} is damaged: {}", path, reason));
}

}  // namespace

CSession::CSession(std::shared_ptr<CInstallation> installation, DataSource source, bool isMain)
    : m_installation(std::move(installation)),
      m_source(std::move(source)),
      m_isMain(isMain),
      m_gate(m_installation->GateOf(m_source)),
      m_calls(m_installation->WatchOf(m_source)),
      m_journal(m_source.IsFile() ? &m_installation->JournalOf(m_source) : nullptr),
      m_checkpointer(m_source.IsFile() ? &m_installation->CheckpointerOf(m_source) : nullptr) {
    {
        const CCallWatch::CCall call(m_calls);
        Connect(m_connection);
    }
    if (!m_source.IsFile()) return;
    m_file = IdentityOf(m_source.name);
    if (m_file) {
        m_installation->NoteOpened(m_source, *m_file);
        m_sharedWriter = m_installation->WriterOf(m_source, *m_file);
    }
    // The first read has opened them.
    for (std::size_t index = 0; index < m_journals.size(); ++index) {
        m_journals[index] = IdentityOf(m_source.name + std::string(kJournalSuffixes[index]));
    }
}

void CSession::Read(const Work& work) {
    const CCallWatch::CCall call(m_calls);
    const CLock lock(m_mutex);
    try {
        Run(work);
    } catch (...) {
        EndRead();
        throw;
    }
    EndRead();
}

void CSession::Write(const Work& work, bool commit) {
    // Also while it waits at the gate, behind a writer that may hang in the database.
    const CCallWatch::CCall call(m_calls);
    m_gate.Enter(*this);
    std::uint64_t committed = 0;
    {
        const CLock lock(m_mutex);
        if (m_closed) {
            // A close on another thread may have ended this thread's transaction while it waited for the lock, and let
            // the gate go to another session, whose transaction the shared writer now holds.
            if (m_gate.Holds(*this)) ForgetTransaction();
            throw CFailure(GKDBSVR_ERR_INVALID_DBHANDLE);
        }
        m_writer = std::this_thread::get_id();
        try {
            Run([&]() GK_REQUIRES(m_mutex) {
                if (!HasPendingWrites()) Connection().BeginWriting();
                work();
            });
        } catch (...) {
            if (commit || !HasPendingWrites()) RollBack();
            throw;
        }
        if (commit || !HasPendingWrites()) committed = Commit();
    }
    AwaitDisk(committed);
}

void CSession::EndTransaction(bool commit, bool awaitDisk) {
    // Also while it waits for the connection, which a call that hangs in the database may hold.
    const CCallWatch::CCall call(m_calls);
    std::uint64_t committed = 0;
    {
        const CLock lock(m_mutex);
        if (m_writer != std::this_thread::get_id()) return;
        if (commit) {
            committed = Commit();
        } else {
            RollBack();
        }
    }
    if (awaitDisk) {
        AwaitDisk(committed);
    } else if (committed != 0) {
        std::uint64_t last = m_unawaited;
        while (last < committed && !m_unawaited.compare_exchange_weak(last, committed)) {
        }
    }
}

void CSession::AwaitCommits() {
    const CCallWatch::CCall call(m_calls);
    AwaitDisk(m_unawaited);
}

void CSession::Close() {
    const CLock lock(m_mutex);
    m_closed = true;
    m_connection.reset();
    // Whichever thread opened it, nothing of it may be left on the shared writer for the next transaction.
    if (m_writer != std::thread::id()) RollBack();
}

/// Only by its name: closing a descriptor of the file, even one of its own, would drop the locks that SQLite holds.
/// A call too, since a file system that stalls hangs it.
void CSession::CheckFile() const {
    if (!m_file) return;
    const CCallWatch::CCall call(m_calls);
    CCallWatch::CCall::NoteReached();
    if (IdentityOf(m_source.name) != m_file) {
        RemoveJournals();
        throw FileLost(m_source.name);
    }
}

/// The journals beside the path are those of the file that has gone. SQLite would take them for the journals of
/// whatever file stands there next, and so damage a restored copy; it leaves them behind for a file that has moved.
void CSession::RemoveJournals() const {
    for (std::size_t index = 0; index < m_journals.size(); ++index) {
        const std::string path = m_source.name + std::string(kJournalSuffixes[index]);
        if (m_journals[index] && IdentityOf(path) == m_journals[index]) unlink(path.c_str());
    }
}

void CSession::CheckIntegrity() {
    CheckFile();
    if (!m_source.IsFile()) return;
    // It may take minutes on a large file; the watch's probe tells that from a stall.
    Read([&] {
        // The quick check reads every page, but compares no index with its table.
        CStatement rows = Connection().Query({"PRAGMA quick_check(1)"});
        std::string verdict;
        if (rows.Next()) verdict = rows.ReadText();
        if (verdict != "ok") throw FileDamaged(m_source.name, verdict);
    });
}

CConnection& CSession::Connection() {
    CCallWatch::CCall::NoteReached();
    std::optional<CConnection>& link = Link();
    if (link) return *link;
    try {
        Connect(link);
    } catch (const CFailure& failure) {
        link.reset();
        throw CFailure(GKDBSVR_ERR_CONNECTION_LOST, failure.what());
    }
    return *link;
}

std::optional<CConnection>& CSession::Link() {
    if (m_sharedWriter && m_writer != std::thread::id()) return m_sharedWriter->connection;
    return m_connection;
}

GKDB_LISTHANDLE CSession::AddList(ListPlan plan) {
    return m_lists.emplace(NewHandle<GKDB_LISTHANDLE>(), std::move(plan)).first->first;
}

const ListPlan& CSession::FindList(GKDB_LISTHANDLE list) const {
    const auto found = m_lists.find(list);
    Require(found != m_lists.end());
    return found->second;
}

void CSession::RemoveList(GKDB_LISTHANDLE list) {
    Require(m_lists.erase(list) == 1);
}

void CSession::Connect(std::optional<CConnection>& link) {
    // A file that is not the one first opened is somebody's restore, which a server must take up only from its start.
    // Even opening it would have SQLite take the old journals for its own.
    CheckFile();
    CCallWatch::CCall::NoteReached();
    try {
        // Its first statement may already find the file damaged.
        CConnection& connection = link.emplace(m_source, ConnectionOptions{.leavesSyncs = true});
        if (m_isMain) m_installation->Refresh(connection);
        if (m_source.name == m_installation->GetProfile().main.name) m_installation->CheckKey(connection);
    } catch (const CDriverFailure& failure) {
        NameDamagedFile(failure);
        throw;
    }
    link->RollBack();
}

/// SQLite does not say which file it found damaged, and the server has several.
void CSession::NameDamagedFile(const CDriverFailure& failure) const {
    if (m_source.IsFile() && failure.Code() == GKDBSVR_ERR_CONNECTION_LOST) {
        throw FileDamaged(m_source.name, failure.Details().message);
    }
}

void CSession::Run(const Work& work) {
    Require(!m_closed, GKDBSVR_ERR_INVALID_DBHANDLE);
    try {
        work();
    } catch (const CDriverFailure& failure) {
        // The victim of a deadlock has lost its transaction as surely as with a broken link.
        const bool linkLost = failure.Code() == GKDBSVR_ERR_CONNECTION_LOST;
        if (linkLost || failure.Code() == GKDBSVR_ERR_SQL_SERIALIZE_FAILURE) m_writesLost = HasPendingWrites();
        if (linkLost) Link().reset();
        NameDamagedFile(failure);
        throw;
    }
}

bool CSession::HasPendingWrites() {
    const std::optional<CConnection>& link = Link();
    return m_writesLost || (link && link->HasChanges());
}

std::uint64_t CSession::Commit() {
    std::uint64_t committed = 0;
    std::optional<CConnection>& link = Link();
    try {
        if (m_writesLost) throw CFailure(GKDBSVR_ERR_SQLENDTRAN, "The database has dropped a part of the transaction");
        if (link) {
            CCallWatch::CCall::NoteReached();
            const bool wrote = link->HasChanges();
            link->Commit();
            // Numbered before the gate is let go, so in the order of the commits.
            if (wrote && link->LeavesSyncs()) {
                committed = m_journal->NoteCommit();
                if (m_file) m_checkpointer->NoteCommit(*m_file);
            }
        }
        CheckFile();  // Afterwards, so that what is acknowledged was in the file that the path names.
    } catch (const CFailure&) {
        // Only a new connection is sure to hold nothing of the transaction, and a file that has gone takes the reads
        // too.
        link.reset();
        m_connection.reset();
        ForgetTransaction();
        throw;
    }
    m_installation->Apply(m_changesAtCommit);
    ForgetTransaction();
    return committed;
}

void CSession::AwaitDisk(std::uint64_t commit) const {
    if (commit != 0) m_journal->AwaitDisk(commit);
}

void CSession::RollBack() {
    if (Link()) CCallWatch::CCall::NoteReached();
    RollBackOn(Link());
    if (m_writer != std::thread::id()) ForgetTransaction();
}

void CSession::EndRead() {
    if (!HasPendingWrites()) RollBack();
}

void CSession::ForgetTransaction() {
    m_writer = {};
    m_writesLost = false;
    m_changesAtCommit = {};
    m_gate.Leave(*this);
}

}  // namespace gk::db
