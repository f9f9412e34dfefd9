#pragma once

#include "platform/home.h"
#include "platform/mutex.h"
#include "protocol/option_records.h"
#include "protocol/result_codes.h"
#include "server/core/server_settings.h"
namespace gk::server {

class CDatabase;

/// The system options in force: the database's row, with the tuning from the settings file in its last four fields.
class COptions {
public:
    COptions(const CHome& home, const Tuning& tuning);

    ResultCode Load(CDatabase& database);

    GKDB_SERVEROPTION Get() const GK_EXCLUDES(m_mutex);

    /// Commits the options and only then puts them in force; the caller has checked them. The tuning goes into the
    /// settings file. When that cannot be written the old tuning stays, which is no failure.
    ResultCode Store(CDatabase& database, const GKDB_SERVEROPTION& options) GK_EXCLUDES(m_storeMutex, m_mutex);

private:
    void Set(GKDB_SERVEROPTION options, const Tuning& tuning) GK_EXCLUDES(m_mutex);
    bool Save(const Tuning& tuning) const;

    const CHome& m_home;
    CMutex m_storeMutex;  // Keeps the database and the memory in the same order; taken before `m_mutex`.
    mutable CMutex m_mutex;
    GKDB_SERVEROPTION m_options GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::server
