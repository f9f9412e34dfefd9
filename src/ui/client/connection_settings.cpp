#include "ui/client/connection_settings.h"

#include "protocol/setting_names.h"

namespace gk::ui {

ConnectionSettings ConnectionSettings::Load(const CSettings& settings, Product product) {
    const bool monitor = product == Product::Monitor;
    return {.serverAddress = settings.Get(GK_SERVERIPADDR),
            .serverPort = settings.Get(GK_SERVERPORT),
            .timeoutSeconds = settings.Get(monitor ? kMonitorTimeout : GK_TIMEOUT),
            .userId = settings.Get(GK_USERID),
            .saveUserId = settings.Get(monitor ? kMonitorSaveUserId : GK_SAVE_USERID) != 0};
}

CSettings ConnectionSettings::ToSettings() const {
    return CSettings()
        .Set(GK_SERVERIPADDR, serverAddress)
        .Set(GK_SERVERPORT, serverPort)
        .Set(GK_TIMEOUT, timeoutSeconds)
        .Set(GK_USERID, userId);
}

}  // namespace gk::ui
