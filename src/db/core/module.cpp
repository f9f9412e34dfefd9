#include "db/core/module.h"

#include <utility>

#include "db/core/handle.h"

namespace gk::db {

CGKDBSvrApp& CGKDBSvrApp::Instance() {
    static CGKDBSvrApp instance;
    return instance;
}

std::shared_ptr<CInstallation> CGKDBSvrApp::Installation() {
    const CLock lock(m_mutex);
    std::shared_ptr<CInstallation> installation = m_installation.lock();
    if (!installation) m_installation = installation = std::make_shared<CInstallation>(CHome::FromEnvironment());
    return installation;
}

std::shared_ptr<CInstallation> CGKDBSvrApp::OpenInstallation() const {
    const CLock lock(m_mutex);
    return m_installation.lock();
}

GKDB_HANDLE CGKDBSvrApp::Add(std::shared_ptr<CSession> session) {
    const CLock lock(m_mutex);
    return m_sessions.emplace(NewHandle<GKDB_HANDLE>(), std::move(session)).first->first;
}

std::shared_ptr<CSession> CGKDBSvrApp::Find(GKDB_HANDLE handle) const {
    const CLock lock(m_mutex);
    const auto found = m_sessions.find(handle);
    Require(found != m_sessions.end(), GKDBSVR_ERR_INVALID_DBHANDLE);
    return found->second;
}

std::shared_ptr<CSession> CGKDBSvrApp::Remove(GKDB_HANDLE handle) {
    const CLock lock(m_mutex);
    const auto removed = m_sessions.extract(handle);
    Require(!removed.empty(), GKDBSVR_ERR_INVALID_DBHANDLE);
    return removed.mapped();
}

std::string CGKDBSvrApp::LastError() const {
    const CLock lock(m_mutex);
    return m_lastError;
}

void CGKDBSvrApp::SetLastError(std::string text) {
    const CLock lock(m_mutex);
    m_lastError = std::move(text);
}

}  // namespace gk::db
