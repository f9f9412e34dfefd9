#include "termlink/registered_addresses.h"

namespace gk::termlink {

void CRegisteredAddresses::Set(NodeId node, const std::optional<HardwareAddress>& address) {
    if (!IsValidNodeId(node)) return;
    const std::lock_guard lock(m_mutex);
    m_addresses[node] = address;
}

std::optional<HardwareAddress> CRegisteredAddresses::Get(NodeId node) const {
    if (!IsValidNodeId(node)) return std::nullopt;
    const std::lock_guard lock(m_mutex);
    return m_addresses[node];
}

}  // namespace gk::termlink
