#pragma once

#include "platform/home.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"

namespace gk::server {

/// Tells the outside program with the echo mailbox of the event, if there is such a program and it is an event for it.
/// Never waits: what the program does not read in time is lost.
void Echo(const CHome& home, NodeId node, const GKTerminalEvent& event, OleDate time);

}  // namespace gk::server
