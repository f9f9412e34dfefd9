#pragma once

#include "platform/home.h"
#include "platform/mailbox.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"

namespace gk::server {

/// Tells the outside program with the echo mailbox of each event for it, if there is such a program. Never waits: what
/// the program does not read in time is lost.
class CEcho {
public:
    explicit CEcho(const CHome& home);

    void Tell(NodeId node, const GKTerminalEvent& event, OleDate time);

private:
    CMailboxPoster m_poster;
};

}  // namespace gk::server
