#include "db/storage/call_watch.h"

#include <algorithm>
#include <utility>

namespace gk::db {

CCallWatch::CCallWatch(const CClock& clock, Probe probe)
    : m_clock(clock), m_probe(std::move(probe)), m_lastReturn(clock.Now()) {}

/// A probe that still hangs is left to itself; it holds only what it shares with the watch.
CCallWatch::~CCallWatch() {
    ProbeState& probe = *m_probeState;
    const CLock lock(probe.mutex);
    if (!probe.prober.joinable()) return;
    if (probe.isRunning) {
        probe.prober.detach();
    } else {
        probe.prober.join();
    }
}

void CCallWatch::JoinEndedProbe() {
    ProbeState& probe = *m_probeState;
    const CLock lock(probe.mutex);
    if (!probe.isRunning && probe.prober.joinable()) probe.prober.join();
}

bool CCallWatch::IsProbing() const {
    ProbeState& probe = *m_probeState;
    const CLock lock(probe.mutex);
    return probe.isRunning;
}

namespace {

thread_local CCallWatch::CCall* tInnermostCall = nullptr;

}  // namespace

CCallWatch::CCall::CCall(CCallWatch& watch) : m_watch(watch), m_outer(tInnermostCall) {
    const TimePoint now = m_watch.m_clock.Now();
    {
        const CLock lock(m_watch.m_mutex);
        m_entry = m_watch.m_started.insert(now);
    }
    tInnermostCall = this;
}

CCallWatch::CCall::~CCall() {
    tInnermostCall = m_outer;
    const TimePoint now = m_watch.m_clock.Now();
    const CLock lock(m_watch.m_mutex);
    m_watch.m_started.erase(m_entry);
    if (m_reached) m_watch.m_lastReturn = std::max(m_watch.m_lastReturn, now);
}

void CCallWatch::CCall::NoteReached() {
    for (CCall* call = tInnermostCall; call != nullptr; call = call->m_outer) {
        call->m_reached = true;
    }
}

std::optional<Duration> CCallWatch::Stall(Duration bound) {
    JoinEndedProbe();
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
    if (probe.prober.joinable()) probe.prober.join();  // It has ended.
    probe.prober = std::thread([state = m_probeState, work = m_probe] {
        bool hasFailed = false;
        try {
            work();
        } catch (...) {
            hasFailed = true;
        }
        const CLock done(state->mutex);
        state->isRunning = false;
        state->hasFailed = hasFailed;
    });
    // Only now, so that a thread that could not be started is no probe that hangs; the probe's end waits for the lock.
    probe.isRunning = true;
    probe.started = now;
    return std::nullopt;
}

}  // namespace gk::db
