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
    const auto busiest = std::ranges::max_element(byAddress, {}, [](const auto& entry) { return entry.second.first; });
    if (busiest == byAddress.end()) return std::nullopt;
    return busiest->second.second->id;
}

}  // namespace gk::msg
