#include "server/core/options.h"

#include "server/observer.h"
#include "server/storage/database.h"

namespace gk::server {
namespace {

Tuning TuningOf(const GKDB_SERVEROPTION& options) {
    return {.searchTimeoutSeconds = options.identify_timeout,
            .searchInterval = options.check_fp,
            .maxAuthentications = options.max_auth_count,
            .apbOption = options.apb_option};
}

}  // namespace

COptions::COptions(const CHome& home, const Tuning& tuning) : m_home(home) {
    Set({}, tuning);
}

ResultCode COptions::Load(CDatabase& database) {
    GKDB_SERVEROPTION stored;
    const ResultCode result = db::GKDB_GetServerOption(database.Handle(), &stored, nullptr);
    if (result == kOk) Set(stored, TuningOf(Get()));
    return result;
}

GKDB_SERVEROPTION COptions::Get() const {
    const CLock lock(m_mutex);
    return m_options;
}

ResultCode COptions::Store(CDatabase& database, const GKDB_SERVEROPTION& options) {
    const CLock turn(m_storeMutex);
    const ResultCode result = db::GKDB_UpdateServerOption(database.Handle(), &options, nullptr, db::kCommit);
    if (result == kOk) Set(options, TuningOf(Save(TuningOf(options)) ? options : Get()));
    return result;
}

void COptions::Set(GKDB_SERVEROPTION options, const Tuning& tuning) {
    options.identify_timeout = tuning.searchTimeoutSeconds;
    options.check_fp = tuning.searchInterval;
    options.max_auth_count = tuning.maxAuthentications;
    options.apb_option = tuning.apbOption;

    const CLock lock(m_mutex);
    m_options = options;
}

bool COptions::Save(const Tuning& tuning) const {
    try {
        CSettings()
            .Set(GK_SEARCH_TIMEOUT, tuning.searchTimeoutSeconds)
            .Set(GK_SEARCH_INTERVAL, tuning.searchInterval)
            .Set(GK_MAXAUTH_CNT, tuning.maxAuthentications)
            .Set(GK_APB_OPTION, tuning.apbOption)
            .MergeInto(m_home);
        return true;
    } catch (const CSettingsError& error) {
        WriteErrorLine(error.what());
        return false;
    }
}

}  // namespace gk::server
