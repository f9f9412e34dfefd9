#include "db/core/session.h"

#include <utility>

#include "db/core/handle.h"

namespace gk::db {

CSession::CSession(std::shared_ptr<CInstallation> installation, DataSource source, bool isMain)
    : m_installation(std::move(installation)),
      m_source(std::move(source)),
      m_isMain(isMain),
      m_gate(m_installation->GateOf(m_source)) {
    Connect();
}

void CSession::Read(const Work& work) {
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
    m_gate.Enter(*this);
    const CLock lock(m_mutex);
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
    if (commit || !HasPendingWrites()) Commit();
}

void CSession::EndTransaction(bool commit) {
    const CLock lock(m_mutex);
    if (m_writer != std::this_thread::get_id()) return;
    if (commit) {
        Commit();
    } else {
        RollBack();
    }
}

void CSession::Close() {
    const CLock lock(m_mutex);
    m_closed = true;
    m_connection.reset();
    if (m_writer != std::thread::id()) ForgetTransaction();
}

CConnection& CSession::Connection() {
    if (m_connection) return *m_connection;
    try {
        Connect();
    } catch (const CFailure& failure) {
        m_connection.reset();
        throw CFailure(GKDBSVR_ERR_CONNECTION_LOST, failure.what());
    }
    return *m_connection;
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

void CSession::Connect() {
    CConnection& connection = m_connection.emplace(m_source);
    if (m_isMain) m_installation->Refresh(connection);
    if (m_source.name == m_installation->GetProfile().main.name) m_installation->CheckKey(connection);
    connection.RollBack();
}

void CSession::Run(const Work& work) {
    Require(!m_closed, GKDBSVR_ERR_INVALID_DBHANDLE);
    try {
        work();
    } catch (const CDriverFailure& failure) {
        // The victim of a deadlock has lost its transaction as surely as with a broken link.
        const bool linkLost = failure.Code() == GKDBSVR_ERR_CONNECTION_LOST;
        if (linkLost || failure.Code() == GKDBSVR_ERR_SQL_SERIALIZE_FAILURE) m_writesLost = HasPendingWrites();
        if (linkLost) m_connection.reset();
        throw;
    }
}

bool CSession::HasPendingWrites() const {
    return m_writesLost || (m_connection && m_connection->HasChanges());
}

void CSession::Commit() {
    try {
        if (m_writesLost) throw CFailure(GKDBSVR_ERR_SQLENDTRAN, "The database has dropped a part of the transaction");
        if (m_connection) m_connection->Commit();
    } catch (const CFailure&) {
        // Only a new connection is sure to hold nothing of the transaction.
        m_connection.reset();
        ForgetTransaction();
        throw;
    }
    m_installation->Apply(m_changesAtCommit);
    ForgetTransaction();
}

void CSession::RollBack() {
    try {
        if (m_connection) m_connection->RollBack();
    } catch (const CFailure&) {
        m_connection.reset();  // This rolls back too.
    }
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
