#include "db/storage/call_watch.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace gk::db {

CCallWatch::CCallWatch(const CClock& clock, Probe probe)
    : m_clock(clock), m_probe(std::move(probe)), m_lastReturn(clock.Now()) {}

CCallWatch::CCall::CCall(CCallWatch& watch) : m_watch(watch) {
    const TimePoint now = m_watch.m_clock.Now();
    const CLock lock(m_watch.m_mutex);
    m_entry = m_watch.m_started.insert(now);
}

CCallWatch::CCall::~CCall() {
    const TimePoint now = m_watch.m_clock.Now();
    const CLock lock(m_watch.m_mutex);
    m_watch.m_started.erase(m_entry);
    m_watch.m_lastReturn = std::max(m_watch.m_lastReturn, now);
}

std::optional<Duration> CCallWatch::Stall(Duration bound) {
    const TimePoint now = m_clock.Now();
    const Duration patience = bound / 4;
    std::optional<TimePoint> oldest;
    {
        const CLock lock(m_mutex);
        if (!m_started.empty() && now - *m_started.begin() > bound - patience &&
            now - m_lastReturn > bound - patience) {
            oldest = *m_started.begin();
        }
    }
    if (!oldest) return std::nullopt;

    ProbeState& probe = *m_probeState;
    const CLock lock(probe.mutex);
    // A probe that hangs is one, whenever it began; one that failed counts only for the calls that it has seen.
    const bool hasProbedSince = probe.started && *probe.started >= *oldest;
    if (probe.isRunning ? now - *probe.started > patience : hasProbedSince && probe.hasFailed) {
        return std::chrono::duration_cast<Duration>(now - *oldest);
    }
    if (probe.isRunning || (hasProbedSince && now - *probe.started < 2 * patience)) return std::nullopt;
    probe.isRunning = true;
    probe.started = now;
    std::thread([state = m_probeState, work = m_probe] {
        bool hasFailed = false;
        try {
            work();
        } catch (...) {
            hasFailed = true;
        }
        const CLock done(state->mutex);
        state->isRunning = false;
        state->hasFailed = hasFailed;
    }).detach();
    return std::nullopt;
}

}  // namespace gk::db
