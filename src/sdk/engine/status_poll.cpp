#include "sdk/engine/status_poll.h"

#include <algorithm>
#include <utility>

namespace gk::sdk {

SystemEvent StatusChangeOf(const PolledNode& node, OleDate time) {
    return {.index = static_cast<std::int32_t>(node.flags),
            .time = time,
            .source = node.node,
            .category = SystemCategory::Terminal,
            .action = SystemAction::TerminalStatusChanged,
            .result = static_cast<ResultCode>(node.status)};
}

void CNodeStatusPoll::Start(Duration interval) {
    if (m_timer) Stop();
    m_timer = m_host.StartTimer(interval, [this] { RunRound(); });
}

void CNodeStatusPoll::Stop() {
    m_timer.Cancel();
    m_known.clear();
}

void CNodeStatusPoll::RunRound() {
    // A sink may run the loop. A round inside this one would be followed by the rest of these older states.
    if (m_inRound || m_source.IsBusy()) return;
    m_inRound = true;
    const CSubscription endRound([this] { m_inRound = false; });

    std::vector<PolledNode> nodes;
    if (m_source.FetchNodeStates(nodes) != kOk) {
        m_timer.Cancel();
        return;
    }

    std::erase_if(m_known, [&](const auto& known) {
        return std::ranges::none_of(nodes,
                                    [&](const PolledNode& n) { return known.first == std::pair(n.server, n.node); });
    });
    for (const PolledNode& node : nodes) {
        if (!m_timer) break;  // A sink has stopped the poll.
        if (Remember(node)) m_source.OnNodeChanged(node);
    }
}

bool CNodeStatusPoll::Remember(const PolledNode& node) {
    const PolledNode before = std::exchange(m_known[{node.server, node.node}], node);
    return before.status != node.status || before.flags != node.flags;
}

}  // namespace gk::sdk
