#include "ui/client/connection_settings.h"

#include <string>

#include "protocol/setting_names.h"

namespace gk::ui {

ConnectionSettings ConnectionSettings::Load(const CSettings& settings, Product product) {
    const bool monitor = product == Product::Monitor;
    ConnectionSettings connection{.serverAddress = settings.Get(GK_SERVERIPADDR),
                                  .serverPort = settings.Get(GK_SERVERPORT),
                                  .timeoutSeconds = settings.Get(monitor ? kMonitorTimeout : GK_TIMEOUT),
                                  .userId = settings.Get(GK_USERID),
                                  .saveUserId = settings.Get(monitor ? kMonitorSaveUserId : GK_SAVE_USERID) != 0};
    const std::optional<std::int32_t> serverPort = settings.Find(GK_PORT_PV);
    if (serverPort && !settings.Find(GK_SERVERPORT)) {
        connection.serverPort = std::to_string(*serverPort);
        connection.followedPort = connection.serverPort;
    }
    return connection;
}

CSettings ConnectionSettings::ToSettings() const {
    CSettings settings;
    settings.Set(GK_SERVERIPADDR, serverAddress).Set(GK_TIMEOUT, timeoutSeconds).Set(GK_USERID, userId);
    if (serverPort != followedPort) settings.Set(GK_SERVERPORT, serverPort);
    return settings;
}

}  // namespace gk::ui
