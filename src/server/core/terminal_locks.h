#pragma once

#include <array>

#include "platform/clock.h"
#include "platform/mutex.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"
#include "server/core/operation_gates.h"

namespace gk::server {

/// Keeps the operations of two consoles on one terminal apart. It refuses and never waits. Node ids must be valid.
class CTerminalLocks {
public:
    explicit CTerminalLocks(const CClock& clock) : m_clock(clock) {}

    /// Takes the terminal until it is unlocked. `GKSERVER_ERROR_LOCKED_NODE` while another console has it.
    ResultCode LockNode(NodeId node, ConsoleId console);

    /// The same, but `GKSERVER_ERROR_LOCKED_MEM` while another console has any other terminal.
    ResultCode LockNodeAlone(NodeId node, ConsoleId console);

    /// Frees the terminal after the delay, unless its console takes it again before that.
    void UnlockNode(NodeId node, Duration delay = Duration::zero());

private:
    struct Hold {
        ConsoleId console = 0;
        TimePoint until;

        bool Excludes(ConsoleId other, TimePoint now) const { return now < until && console != other; }
    };

    const CClock& m_clock;
    CMutex m_mutex;
    std::array<Hold, kMaxNodeId + 1> m_holds GK_GUARDED_BY(m_mutex){};
};

}  // namespace gk::server
