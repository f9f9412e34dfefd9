#include "server/users/user_change.h"

#include <stdexcept>

#include "server/storage/database.h"

namespace gk::server {

ResultCode CUserChange::Write(const std::function<ResultCode()>& write) {
    if (!m_editor || m_committed || m_writing) throw std::logic_error("A change writes once, before its deliveries");
    CTransaction transaction(m_context.database);
    m_writing = true;
    ResultCode result = kOk;
    ChangeLogLine* const line = m_context.logLine && !m_context.logLine->committed ? m_context.logLine : nullptr;
    try {
        result = write();
        if (result == kOk && line) result = line->write();
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    result = transaction.Finish(result, CTransaction::Disk::Later);
    m_committed = result == kOk;
    if (m_committed && line) line->committed = true;
    return result;
}

ResultCode CUserChange::Queue(std::span<const NodeId> nodes, const std::string& userId, QueuedRows& rows) {
    if (!m_writing) throw std::logic_error("A change queues its rows in its own transaction");
    return m_distribution.QueueWithChange(m_context.database, nodes, userId, rows);
}

CUserCache::CEditor& CUserChange::Cache() {
    RequireCommitted();
    if (!m_editor) throw std::logic_error("The cache takes a change before its deliveries");
    return *m_editor;
}

CUserChange::~CUserChange() {
    if (m_committed && !m_released) Release();
}

ResultCode CUserChange::Release() {
    RequireCommitted();
    if (m_released) throw std::logic_error("A change is released once");
    m_released = true;
    m_editor.reset();
    return m_context.database.AwaitCommits();
}

ChangeContext CUserChange::Deliveries(const QueuedRows& rows) {
    if (!m_released) throw std::logic_error("A change is delivered once it is on the disk");
    ChangeContext context = m_context;
    context.rows = &rows;
    return context;
}

void CUserChange::RequireCommitted() const {
    if (!m_committed) throw std::logic_error("Only a committed change reaches the cache and the terminals");
}

}  // namespace gk::server
