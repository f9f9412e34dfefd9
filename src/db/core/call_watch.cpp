#include "db/core/call_watch.h"

#include <algorithm>
#include <chrono>

namespace gk::db {

// Real time, whatever clock the connections use for their dates: a database stalls in real time.
CCallWatch::CCall::CCall(CCallWatch& watch) : m_watch(watch) {
    const TimePoint now = SystemClock().Now();
    const CLock lock(m_watch.m_mutex);
    m_entry = m_watch.m_started.insert(now);
}

CCallWatch::CCall::~CCall() {
    const TimePoint now = SystemClock().Now();
    const CLock lock(m_watch.m_mutex);
    m_watch.m_started.erase(m_entry);
    m_watch.m_lastReturn = std::max(m_watch.m_lastReturn, now);
}

std::optional<Duration> CCallWatch::Stall(TimePoint now, Duration bound) const {
    const CLock lock(m_mutex);
    if (m_started.empty()) return std::nullopt;
    const TimePoint oldest = *m_started.begin();
    if (now - oldest <= bound || now - m_lastReturn <= bound) return std::nullopt;
    return std::chrono::duration_cast<Duration>(now - oldest);
}

}  // namespace gk::db
