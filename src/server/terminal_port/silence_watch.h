#pragma once

#include <array>
#include <thread>

#include "server/services.h"
#include "server/terminal_port/ping_worker.h"
#include "server/terminal_port/terminal_presence.h"

namespace gk::server {

struct NodeState;

/// Drops the terminals that have been silent for three times their network time-out, and probes their addresses.
class CSilenceWatch {
public:
    CSilenceWatch(const Services& services, CTerminalPresence& presence)
        : m_services(services), m_presence(presence), m_pinger(services.clock) {}

    /// Counts one second, always on the same thread. Seconds are counted and not measured, so that no terminal is
    /// blamed for a time in which the server itself stood still.
    void Tick();

private:
    bool IsOverdue(const NodeState& terminal) const;

    const Services& m_services;
    CTerminalPresence& m_presence;
    CIcmpPinger m_pinger;
    std::array<std::jthread, kMaxNodeId + 1> m_pingWorkers;
};

}  // namespace gk::server
