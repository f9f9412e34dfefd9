#pragma once

#include <cstdint>

#include "sdk/events.h"

namespace gk::sdk {

/// The number under which a server is registered in the shared database.
using ServerId = std::int32_t;

/// Stands for every server, where a member says so.
inline constexpr ServerId kAllServers = 0;

/// Names the database server agent in events.
inline constexpr ServerId kAgent = -1;

/// The outcome of a request that was not sent because its server is not `LinkStatus::Ready`. The code has no name.
inline constexpr ResultCode kLinkNotReady = 1;

enum class LinkStatus : std::int32_t {
    Ready = 0,
    NotConnected = 1,
    Refused = 2,  ///< The server does not take this version of the library.
};

// The system events with which the library itself reports a link. Their `result` is the new `LinkStatus`.
inline constexpr SystemCategory kLinkCategory{4};
inline constexpr SystemAction kLinkAttempted{1500};
inline constexpr SystemAction kLinkClosed{1501};

/// What a `CPortivaENT` tells its client. The rules are those of `CPortivaEvents`, for each link by itself.
class GK_EXPORT CPortivaENTEvents {
public:
    virtual ~CPortivaENTEvents() = default;

    /// After `StartRealtimeEvent` and `StartGetNodeStatusEx`, and from inside `ConnectToServer` and `Disconnect`.
    virtual void OnReceiveSystemEvent(ServerId, const SystemEvent&) {}
    virtual void OnReceiveLoginEvent(ServerId, const LoginEvent&) {}

    /// The wait has been extended: by three times that many seconds, by the same limit again for 0, or by one time-out
    /// for -1.
    virtual void OnServerWorking(ServerId, std::int32_t /*timeout*/) {}

    virtual void OnDisconnect(ServerId) {}
};

}  // namespace gk::sdk
