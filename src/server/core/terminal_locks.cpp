#include "server/core/terminal_locks.h"

#include <algorithm>

namespace gk::server {

ResultCode CTerminalLocks::LockNode(NodeId node, ConsoleId console) {
    const CLock lock(m_mutex);
    if (m_holds[node].Excludes(console, m_clock.Now())) return GKSERVER_ERROR_LOCKED_NODE;
    m_holds[node] = {console, TimePoint::max()};
    return kOk;
}

ResultCode CTerminalLocks::LockNodeAlone(NodeId node, ConsoleId console) {
    const CLock lock(m_mutex);
    const auto excludes = [console, now = m_clock.Now()](const Hold& hold) { return hold.Excludes(console, now); };
    if (excludes(m_holds[node])) return GKSERVER_ERROR_LOCKED_NODE;
    if (std::ranges::any_of(m_holds, excludes)) return GKSERVER_ERROR_LOCKED_MEM;
    m_holds[node] = {console, TimePoint::max()};
    return kOk;
}

void CTerminalLocks::UnlockNode(NodeId node, Duration delay) {
    const CLock lock(m_mutex);
    m_holds[node].until = m_clock.Now() + delay;
}

}  // namespace gk::server
