#include "server/terminal_port/ping_worker.h"

#include <array>
#include <numeric>
#include <utility>

#include "platform/bytes.h"

namespace gk::server {
namespace {

constexpr Duration kRequestSpacing = std::chrono::seconds(1);
constexpr Duration kAnswerTimeout = std::chrono::seconds(2);
constexpr Duration kProbePeriod = std::chrono::seconds(5);
constexpr int kRequestsPerProbe = 3;
constexpr int kMaxRepeats = 5;

bool SleepUntil(const CClock& clock, TimePoint deadline, const std::stop_token& stop) {
    return clock.Sleep(std::chrono::ceil<Duration>(deadline - clock.Now()), stop) && !stop.stop_requested();
}

}  // namespace

EchoOutcome CIcmpPinger::Ping(int count, const std::string& host, const std::stop_token& stop) {
    EchoOutcome outcome = EchoOutcome::NoAnswer;
    TimePoint next = m_clock.Now();
    for (int sent = 0; sent < count && SleepUntil(m_clock, next, stop); ++sent) {
        next = m_clock.Now() + kRequestSpacing;
        outcome = m_transport(host, NextRequest(), kAnswerTimeout, stop).outcome;
        if (outcome == EchoOutcome::UnknownHost || outcome == EchoOutcome::NotPermitted) break;
    }
    return outcome;
}

EchoRequest CIcmpPinger::NextRequest() {
    std::array<std::uint8_t, 32> pattern{};
    std::iota(pattern.begin(), pattern.end(), ' ');

    const std::uint16_t number = ++m_lastNumber;
    EchoRequest request{.identifier = number, .sequence = number, .data = {0}};
    Append(request.data, AsBytes(m_clock.TickCount()));
    Append(request.data, pattern);
    return request;
}

std::jthread StartPingWorker(const CClock& clock, CIcmpPinger& pinger, std::string host) {
    return std::jthread([&clock, &pinger, host = std::move(host), start = clock.Now()](const std::stop_token& stop) {
        for (int repeats = 0; repeats <= kMaxRepeats; ++repeats) {
            if (!SleepUntil(clock, start + repeats * kProbePeriod, stop)) return;
            if (pinger.Ping(kRequestsPerProbe, host, stop) != EchoOutcome::NoAnswer) return;
        }
    });
}

}  // namespace gk::server
