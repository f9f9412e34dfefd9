#pragma once

#include <optional>
#include <string>

#include "platform/settings.h"
#include "ui/product.h"

namespace gk::ui {

/// Where the server is and who logged in last. The console and the monitor share the stored values.
struct ConnectionSettings {
    std::string serverAddress;
    std::string serverPort;
    int timeoutSeconds = 0;
    std::string userId;
    bool saveUserId = false;  ///< Whether the login dialog offers `userId`.

    /// The server's own port, in a home that it shares, while the program follows it: until the operator sets
    /// another.
    std::optional<std::string> followedPort;

    /// The two programs have different defaults.
    static ConnectionSettings Load(const CSettings& settings, Product product);

    /// The values that a log-in stores: all but `saveUserId`, and the port unless it is the followed one.
    CSettings ToSettings() const;
};

}  // namespace gk::ui
