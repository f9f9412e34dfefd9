#pragma once

#include <array>
#include <thread>

#include "platform/clock.h"
#include "protocol/edition.h"
#include "server/core/watchdog_link.h"
#include "server/terminals/ping_worker.h"
#include "server/terminals/terminal_registry.h"

namespace gk::server {

/// Drops the terminals that have been silent for three times their network time-out, and probes their addresses.
class CSilenceWatch {
public:
    CSilenceWatch(const CClock& clock, CEdition edition, CTerminalRegistry& terminals, const CWatchdogLink& watchdog)
        : m_clock(clock), m_edition(edition), m_terminals(terminals), m_watchdog(watchdog), m_pinger(clock) {}

    /// Counts one second, always on the same thread. Seconds are counted and not measured, so that no terminal is
    /// blamed for a time in which the server itself stood still.
    void Tick();

private:
    int ToleratedSeconds(const NodeState& terminal) const;

    const CClock& m_clock;
    const CEdition m_edition;
    CTerminalRegistry& m_terminals;
    const CWatchdogLink& m_watchdog;
    CIcmpPinger m_pinger;
    std::array<std::jthread, kMaxNodeId + 1> m_pingWorkers;
};

}  // namespace gk::server
