#pragma once

#include <mutex>
#include <vector>

#include "msg/net_server.h"
#include "protocol/result_codes.h"

namespace gk::server::console_port {

/// The consoles that receive live events. Any thread may call it.
class CMonitorList {
public:
    /// `GKSERVER_ERROR_ALREADYSTART` or `GKSERVER_ERROR_ALREADYSTOP` when nothing changes.
    ResultCode AddMonitor(msg::ConnectionId console);
    ResultCode RemoveMonitor(msg::ConnectionId console);

    /// Waits for no monitor. One that has stopped reading is dropped by the port when its queue is full.
    void Broadcast(msg::CNetServer& port, const msg::CNetMessage& message);

private:
    bool IsMonitor(msg::ConnectionId console) const;

    std::mutex m_mutex;
    std::vector<msg::ConnectionId> m_monitors;
};

}  // namespace gk::server::console_port
