#include "server/terminal_port/silence_watch.h"

#include "server/core/server_settings.h"
#include "server/core/watchdog_link.h"
#include "server/terminals/terminal_registry.h"
#include "termlink/terminal_link.h"

namespace gk::server {

void CSilenceWatch::Tick() {
    for (const NodeId node : m_services.terminals.Connected()) {
        m_services.watchdog.Beat();
        const NodeState terminal = m_services.terminals.Update(node, [](NodeState& state) {
            ++state.silentSeconds;
            return state;
        });
        if (!IsOverdue(terminal)) continue;

        termlink::GKCOM_DisconnectTerminal(node, /*notice=*/false);
        m_pingWorkers[node] = StartPingWorker(m_services.clock, m_pinger, terminal.ipAddress);

        // A last report that overtook the end of its connection leaves a terminal of which the library knows nothing.
        if (IsOverdue(m_services.terminals.Get(node))) m_presence.OnTerminalDisconnect(node);
    }
}

bool CSilenceWatch::IsOverdue(const NodeState& terminal) const {
    const int timeout = terminal.login.timeoutSeconds;
    const bool hasGrace = m_services.settings.edition.HasDisconnectGrace();
    return terminal.connected && terminal.silentSeconds > timeout + (hasGrace ? kGracePeriod.count() : 2 * timeout);
}

}  // namespace gk::server
