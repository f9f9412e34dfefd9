#pragma once

#include <string>
#include <string_view>

#include "server/core/server_settings.h"

namespace gk::server {

struct Services;

/// What the server has to tell its user. Some notices come with a detail.
enum class Notice {
    AlreadyRunning,
    HomeMissing,         ///< The detail is the home's folder.
    HomeUnusable,        ///< The detail says why.
    SettingsUnreadable,  ///< The detail says why.
    EngineFailed,
    DatabaseFailed,   ///< The detail says why.
    DatabaseLost,     ///< While it served. The detail says why.
    UserNotLoaded,    ///< The detail is the user's id.
    PortUnavailable,  ///< The detail is the port, and on a line of its own why it cannot be opened, if that is known.
};

/// The notice in English.
std::string NoticeText(Notice notice, std::string_view detail);

/// Writes a line to standard error. A server outlives the terminal that started it, so a failure to write is ignored.
void WriteErrorLine(std::string_view text);

enum class LoadingStage { Users, Terminals };

/// How the windows learn what the service does. The calls come from the service's threads and must not wait for the
/// user. A server without a display has this class itself, which ignores them.
class CServerObserver {
public:
    virtual ~CServerObserver() = default;

    /// Every start and restart loads the users and then the terminals. `OnLoadingEnded` comes after a failure too.
    virtual void OnLoadingBegun(const ServerSettings& /*settings*/) {}
    virtual void OnLoadingProgress(LoadingStage /*stage*/, int /*done*/, int /*total*/) {}
    virtual void OnLoadingEnded() {}

    /// Both ports are open. The services may be used until `OnServiceStopping` returns.
    virtual void OnServiceStarted(const Services& /*services*/) {}
    virtual void OnServiceStopping() {}

    /// The notice has been written to standard error already.
    virtual void OnNotice(Notice /*notice*/, const std::string& /*detail*/) {}
};

}  // namespace gk::server
