#pragma once

#include <vector>

#include "msg/net_server.h"
#include "platform/mutex.h"
#include "protocol/result_codes.h"

namespace gk::server::console_port {

/// The consoles that receive live events. Any thread may call it.
class CMonitorList {
public:
    enum class Term { Lasting, UntilFirstAdministrator };

    /// `GKSERVER_ERROR_ALREADYSTART` or `GKSERVER_ERROR_ALREADYSTOP` when nothing changes.
    ResultCode AddMonitor(msg::ConnectionId console, Term term);
    ResultCode RemoveMonitor(msg::ConnectionId console);

    /// Ends the subscriptions that rest on the first-run right, which this console alone keeps from now on.
    void EndFirstRun(msg::ConnectionId registrar);

    /// Waits for no monitor. One that has stopped reading is dropped by the port when its queue is full.
    void Broadcast(msg::CNetServer& port, const msg::CNetMessage& message);

private:
    bool IsMonitor(msg::ConnectionId console) const GK_REQUIRES(m_mutex);

    CMutex m_mutex;
    std::vector<msg::ConnectionId> m_monitors GK_GUARDED_BY(m_mutex);
    std::vector<msg::ConnectionId> m_provisional GK_GUARDED_BY(m_mutex);  // Those of them whose term is not lasting.
};

}  // namespace gk::server::console_port
