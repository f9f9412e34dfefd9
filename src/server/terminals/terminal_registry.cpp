#include "server/terminals/terminal_registry.h"

#include "termlink/terminal_link.h"

namespace gk::server {

CTerminalRegistry::CTerminalRegistry() {
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        termlink::GKCOM_SetRegisteredAddress(node, nullptr);
    }
}

CTerminalRegistry::CRegistrationWatch::~CRegistrationWatch() {
    const std::optional<HardwareAddress> after = RegisteredAddressOf(m_state);
    if (after != m_before) termlink::GKCOM_SetRegisteredAddress(m_node, after ? &*after : nullptr);
}

std::optional<HardwareAddress> CTerminalRegistry::CRegistrationWatch::RegisteredAddressOf(const NodeState& state) {
    if (!state.registered || state.registeredAddress == HardwareAddress{}) return std::nullopt;
    return state.registeredAddress;
}

NodeState CTerminalRegistry::Get(NodeId node) const {
    const CLock lock(m_mutex);
    return m_nodes[node];
}

std::vector<NodeId> CTerminalRegistry::Connected() const {
    const CLock lock(m_mutex);
    std::vector<NodeId> nodes;
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        if (m_nodes[node].connected) nodes.push_back(node);
    }
    return nodes;
}

bool CTerminalRegistry::Admit(NodeId node) {
    return Update(node, [](NodeState& state) {
        state.silentSeconds = 0;
        return state.IsTrusted();
    });
}

}  // namespace gk::server
