#pragma once

#include <map>
#include <memory>
#include <string>

#include "db/core/session.h"
#include "platform/mutex.h"

namespace gk::db {

/// The state that a flat interface has nowhere else to keep: the open connections and the last error text. Its lock is
/// never held while a database is at work.
class CGKDBSvrApp {
public:
    static CGKDBSvrApp& Instance();

    /// That of the open connections. With none open, the settings are read anew.
    std::shared_ptr<CInstallation> Installation();

    /// That of the open connections, or null when none is open.
    std::shared_ptr<CInstallation> OpenInstallation() const;

    GKDB_HANDLE Add(std::shared_ptr<CSession> session);

    /// Both throw `GKDBSVR_ERR_INVALID_DBHANDLE`. A call that is under way keeps its session alive.
    std::shared_ptr<CSession> Find(GKDB_HANDLE handle) const;
    std::shared_ptr<CSession> Remove(GKDB_HANDLE handle);

    std::string LastError() const;
    void SetLastError(std::string text);

private:
    mutable CMutex m_mutex;
    std::weak_ptr<CInstallation> m_installation GK_GUARDED_BY(m_mutex);
    std::map<GKDB_HANDLE, std::shared_ptr<CSession>> m_sessions GK_GUARDED_BY(m_mutex);
    std::string m_lastError GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::db
