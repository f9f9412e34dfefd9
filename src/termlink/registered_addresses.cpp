#include "termlink/registered_addresses.h"

namespace gk::termlink {

void CRegisteredAddresses::Set(NodeId node, const std::optional<HardwareAddress>& address) {
    if (!IsValidNodeId(node)) return;
    const CLock lock(m_mutex);
    m_addresses[node] = address;
}

std::optional<HardwareAddress> CRegisteredAddresses::Get(NodeId node) const {
    if (!IsValidNodeId(node)) return std::nullopt;
    const CLock lock(m_mutex);
    return m_addresses[node];
}

}  // namespace gk::termlink
