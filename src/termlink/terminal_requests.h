#pragma once

#include <optional>

#include "msg/net_message.h"
#include "termlink/callback_slots.h"

namespace gk::termlink {

/// Takes a terminal's request apart, calls the host and gives the answer, if one is due. Knows no socket.
///
/// It serves every request but those that concern the connection itself: log-in, status and disconnection. Any other
/// message is ignored. A `sender` that is no terminal's number has not logged in, and reaches no callback.
std::optional<msg::CNetMessage> ServeRequest(const CallbackSlots& slots, msg::ConnectionId sender,
                                             const msg::CNetMessage& request);

}  // namespace gk::termlink
