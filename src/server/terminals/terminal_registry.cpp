#include "server/terminals/terminal_registry.h"

namespace gk::server {

NodeState CTerminalRegistry::Get(NodeId node) const {
    const std::lock_guard lock(m_mutex);
    return m_nodes[node];
}

std::vector<NodeId> CTerminalRegistry::Connected() const {
    const std::lock_guard lock(m_mutex);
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
