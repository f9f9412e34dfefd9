#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "msg/net_user_manager.h"

namespace gk::msg {

/// A connection that has not logged in yet.
struct WaitingConnection {
    ConnectionId id = 0;
    std::string_view peerAddress;
    TimePoint connectedAt;
};

/// The connection that gives its place to a newcomer when a port is full, so that strangers who connect and say
/// nothing keep nobody out: the oldest of the address that has the most connections waiting, which is the likeliest to
/// be flooding the port, and whose flood then costs no other address its places; among addresses with as many, the
/// connection that has waited longest. Nothing when none waits.
std::optional<ConnectionId> ChooseYieldingConnection(std::span<const WaitingConnection> waiting);

}  // namespace gk::msg
