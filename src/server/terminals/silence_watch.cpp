#include "server/terminals/silence_watch.h"

#include "termlink/terminal_link.h"

namespace gk::server {

void CSilenceWatch::Tick() {
    for (const NodeId node : m_terminals.Connected()) {
        m_watchdog.Beat();
        const NodeState terminal = m_terminals.Update(node, [](NodeState& state) {
            ++state.silentSeconds;
            return state;
        });
        if (terminal.silentSeconds <= ToleratedSeconds(terminal)) continue;

        termlink::GKCOM_DisconnectTerminal(node, /*notice=*/false);
        m_pingWorkers[node] = StartPingWorker(m_clock, m_pinger, terminal.ipAddress);
    }
}

int CSilenceWatch::ToleratedSeconds(const NodeState& terminal) const {
    const int timeout = terminal.login.timeoutSeconds;
    return timeout + (m_edition.HasDisconnectGrace() ? static_cast<int>(kGracePeriod.count()) : 2 * timeout);
}

}  // namespace gk::server
