#pragma once

#include "server/services.h"

namespace gk::server::console_port {

/// Sends the server's timezone set in the form that the terminal knows, which is then no longer out of date.
ResultCode SendTimezones(const Services& services, NodeId node);

/// Succeeds at once for a terminal that knows no minute table.
ResultCode SendMinuteTable(const Services& services, NodeId node);

}  // namespace gk::server::console_port
