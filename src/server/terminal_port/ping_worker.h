#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/icmp.h"

namespace gk::server {

/// Sends echo requests, numbered in one series. Any number of threads may use it.
class CIcmpPinger {
public:
    using Transport =
        std::function<EchoResult(const std::string&, const EchoRequest&, Duration, const std::stop_token&)>;

    explicit CIcmpPinger(const CClock& clock, Transport transport = SendEcho)
        : m_clock(clock), m_transport(std::move(transport)) {}

    /// Sends `count` requests, a second apart, and gives the outcome of the last.
    EchoOutcome Ping(int count, const std::string& host, const std::stop_token& stop);

private:
    EchoRequest NextRequest();

    const CClock& m_clock;
    const Transport m_transport;
    std::atomic<std::uint16_t> m_lastNumber = 0;
};

/// Probes the address of a terminal that has fallen silent: at once, and then every five seconds until it answers, at
/// most five more times. Nobody is told the outcome. The thread is stopped and joined when it is dropped or replaced.
[[nodiscard]] std::jthread StartPingWorker(const CClock& clock, CIcmpPinger& pinger, std::string host);

}  // namespace gk::server
