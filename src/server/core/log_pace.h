#pragma once

#include <map>

#include "platform/clock.h"
#include "platform/mutex.h"

namespace gk::server {

/// Lets an entry of each kind into the system log at most once in each interval: for the entries that a peer without
/// any credential can cause as often as it likes, and that would otherwise fill the disk. Any thread may ask.
template <class Key>
class CLogPace {
public:
    explicit CLogPace(Duration interval) : m_interval(interval) {}

    /// Whether an entry of that kind may be written now. If so, the next waits for the interval.
    bool Admits(const Key& key, TimePoint now) GK_EXCLUDES(m_mutex) {
        const CLock lock(m_mutex);
        const auto [last, first] = m_last.try_emplace(key, now);
        if (!first && now - last->second < m_interval) return false;
        last->second = now;
        return true;
    }

private:
    const Duration m_interval;
    CMutex m_mutex;
    std::map<Key, TimePoint> m_last GK_GUARDED_BY(m_mutex);  // A few kinds only.
};

}  // namespace gk::server
