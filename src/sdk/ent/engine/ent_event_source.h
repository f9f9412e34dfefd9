#pragma once

#include "msg/net_reader.h"
#include "sdk/engine/connection_point.h"
#include "sdk/ent/events.h"

namespace gk::sdk {

/// Raises the events of a `CPortivaENT`.
class CEntEventSource : public CConnectionPoint<CPortivaENTEvents> {
public:
    /// Takes a server's push. An unknown kind raises nothing.
    void OnLiveEvent(msg::CNetReader push) const;

    void FireSystemEvent(ServerId server, const SystemEvent& event) const;
    void FireLoginEvent(ServerId server, const LoginEvent& event) const;
    void FireServerWorking(ServerId server, std::int32_t timeout) const;
    void FireDisconnect(ServerId server) const;
};

}  // namespace gk::sdk
