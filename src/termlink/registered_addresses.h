#pragma once

#include <array>
#include <optional>

#include "platform/mutex.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"

namespace gk::termlink {

/// The hardware address that the host has registered for each terminal number. A log-in that states it may take the
/// number from a connection that does not. Any thread may call any member.
class CRegisteredAddresses {
public:
    /// Nothing for a number without one.
    void Set(NodeId node, const std::optional<HardwareAddress>& address);
    std::optional<HardwareAddress> Get(NodeId node) const;

private:
    mutable CMutex m_mutex;
    std::array<std::optional<HardwareAddress>, kMaxNodeId + 1> m_addresses GK_GUARDED_BY(m_mutex){};
};

}  // namespace gk::termlink
