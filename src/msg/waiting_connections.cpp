#include "msg/waiting_connections.h"

#include <algorithm>
#include <map>
#include <utility>

namespace gk::msg {

std::optional<ConnectionId> ChooseYieldingConnection(std::span<const WaitingConnection> waiting) {
    std::map<std::string_view, std::pair<std::size_t, const WaitingConnection*>> byAddress;
    for (const WaitingConnection& connection : waiting) {
        auto& [count, oldest] = byAddress[connection.peerAddress];
        ++count;
        if (!oldest || connection.connectedAt < oldest->connectedAt) oldest = &connection;
    }
    // Among addresses with as many, the one that has waited longest: a terminal that has just connected is the last to
    // go.
    const auto yieldsBefore = [](const auto& a, const auto& b) {
        const auto& [countA, oldestA] = a.second;
        const auto& [countB, oldestB] = b.second;
        return countA != countB ? countA > countB : oldestA->connectedAt < oldestB->connectedAt;
    };
    const auto chosen = std::ranges::min_element(byAddress, yieldsBefore);
    if (chosen == byAddress.end()) return std::nullopt;
    return chosen->second.second->id;
}

}  // namespace gk::msg
