#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "msg/des.h"
#include "platform/settings.h"
#include "protocol/database_kind.h"
#include "protocol/edition.h"
#include "protocol/setting_names.h"

namespace gk::server {

/// The settings that a console may change while the service runs. `COptions` holds those in force.
struct Tuning {
    std::int32_t searchTimeoutSeconds = GK_SEARCH_TIMEOUT.fallback;  ///< 0 for no limit.
    std::int32_t searchInterval = GK_SEARCH_INTERVAL.fallback;       ///< 0 switches the search for duplicates off.
    std::int32_t maxAuthentications = GK_MAXAUTH_CNT.fallback;       ///< 0 for no limit.
    std::int32_t apbOption = GK_APB_OPTION.fallback;
};

/// How long the console port keeps a connection that has not logged in, in seconds from its start.
struct ConsoleDeadlines {
    std::int32_t silence = GK_CONSOLE_SILENCE.fallback;   ///< While it has sent no request.
    std::int32_t logIn = GK_CONSOLE_LOGIN_WAIT.fallback;  ///< Outside the first run.
};

/// What the settings file said when the service started.
struct ServerSettings {
    std::int32_t consolePort = GK_PORT_PV.fallback;
    std::int32_t terminalPort = GK_PORT_NODE.fallback;
    ConsoleDeadlines consoleDeadlines;
    CEdition edition;
    DatabaseKind databaseKind = DatabaseKind::File;
    Tuning tuning;
    std::optional<msg::CDesKey> linkKey;  ///< Of both ports. Always there once the file has been read.

    /// Takes what the file holds. What it lacks stays as it is, except for the kind of database and the key.
    /// Throws `CSettingsError` for a key that is none.
    void Read(const CSettings& file);

    /// How many users the server takes.
    std::size_t UserLimit() const;
};

}  // namespace gk::server
