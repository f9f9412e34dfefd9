#include "server/core/operation_gates.h"

namespace gk::server {
namespace {

constexpr Duration kDeletionRunLinger = std::chrono::seconds(10);

}  // namespace

COperationGates::CPass::~CPass() {
    if (!m_counter) return;
    const CLock lock(m_mutex);
    --*m_counter;
}

ResultCode COperationGates::IsMemoryLocked() const {
    const CLock lock(m_mutex);
    return m_userUpdates > 0 ? GKSERVER_ERROR_LOCKED_MEM : kOk;
}

COperationGates::CPass COperationGates::TryBeginUserUpdate() {
    const CLock lock(m_mutex);
    if (m_userUpdates > 0) return {m_mutex, nullptr};
    ++m_userUpdates;
    return {m_mutex, &m_userUpdates};
}

bool COperationGates::IsDeletionRunActive() const {
    const CLock lock(m_mutex);
    return HasDeletionRun();
}

ResultCode COperationGates::JoinDeletionRun(ConsoleId console) {
    const CLock lock(m_mutex);
    if (m_dailyPasses > 0 || (HasDeletionRun() && m_deletingConsole != console)) return GKSERVER_ERROR_LOCKED_MEM;
    m_deletingConsole = console;
    m_deletionRunEnd = m_clock.Now() + kDeletionRunLinger;
    return kOk;
}

void COperationGates::NoteDeletion(ConsoleId console) {
    const CLock lock(m_mutex);
    if (m_deletingConsole == console) m_deletionRunEnd = m_clock.Now() + kDeletionRunLinger;
}

void COperationGates::EndDeletionRun() {
    const CLock lock(m_mutex);
    m_deletingConsole = 0;
    m_deletionRunEnd = {};
}

COperationGates::CPass COperationGates::TryBeginDailyPass() {
    const CLock lock(m_mutex);
    if (HasDeletionRun()) return {m_mutex, nullptr};
    ++m_dailyPasses;
    return {m_mutex, &m_dailyPasses};
}

bool COperationGates::HasDeletionRun() const {
    return m_dailyPasses > 0 || m_clock.Now() < m_deletionRunEnd;
}

}  // namespace gk::server
