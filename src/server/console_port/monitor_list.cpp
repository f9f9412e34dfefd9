#include "server/console_port/monitor_list.h"

#include <algorithm>

namespace gk::server::console_port {

ResultCode CMonitorList::AddMonitor(msg::ConnectionId console, Term term) {
    const CLock lock(m_mutex);
    if (IsMonitor(console)) return GKSERVER_ERROR_ALREADYSTART;
    m_monitors.push_back(console);
    if (term != Term::Lasting) m_provisional.push_back(console);
    return kOk;
}

ResultCode CMonitorList::RemoveMonitor(msg::ConnectionId console) {
    const CLock lock(m_mutex);
    std::erase(m_provisional, console);
    return std::erase(m_monitors, console) > 0 ? kOk : GKSERVER_ERROR_ALREADYSTOP;
}

void CMonitorList::EndFirstRun(msg::ConnectionId registrar) {
    const CLock lock(m_mutex);
    for (const msg::ConnectionId console : m_provisional) {
        if (console != registrar) std::erase(m_monitors, console);
    }
    m_provisional.clear();
}

void CMonitorList::Broadcast(msg::CNetServer& port, const msg::CNetMessage& message) {
    // Sending under the lock shows every monitor the events in one order, and none after its subscription has ended.
    const CLock lock(m_mutex);
    if (!m_monitors.empty()) port.SendMessageToSomeUsers(m_monitors, message);
}

bool CMonitorList::IsMonitor(msg::ConnectionId console) const {
    return std::ranges::find(m_monitors, console) != m_monitors.end();
}

}  // namespace gk::server::console_port
