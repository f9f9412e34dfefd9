#include "console/shell/session/local_settings.h"

namespace gk::console {

LocalSettings LocalSettings::Load(const CSettings& settings) {
    return {.logRange = settings.Get(GK_DEF_LOGRANGE),
            .logMaxCount = settings.Get(GK_LOG_MAXCOUNT),
            .autoUserId = settings.Get(GK_AUTO_USERID) != 0,
            .gateControl = settings.Get(GK_GATE_CONTROL) != 0,
            .database = DatabaseKindOf(settings)};
}

void LocalSettings::StoreIn(CSettings& settings) const {
    settings.Set(GK_DEF_LOGRANGE, logRange)
        .Set(GK_LOG_MAXCOUNT, logMaxCount)
        .Set(GK_AUTO_USERID, autoUserId)
        .Set(GK_GATE_CONTROL, gateControl);
}

}  // namespace gk::console
