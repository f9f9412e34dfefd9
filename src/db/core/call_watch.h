#pragma once

#include <optional>
#include <set>

#include "platform/clock.h"
#include "platform/mutex.h"

namespace gk::db {

/// The calls that wait for a database, so that one which has stopped answering is found even while every thread that
/// asks it hangs. Safe for any thread; its lock is never held while a database is at work.
class CCallWatch {
public:
    /// One call, from its construction to its destruction.
    class CCall {
    public:
        explicit CCall(CCallWatch& watch);
        CCall(const CCall&) = delete;
        CCall& operator=(const CCall&) = delete;
        ~CCall();

    private:
        CCallWatch& m_watch;
        std::multiset<TimePoint>::iterator m_entry;
    };

    /// How long the oldest call has waited, once the database has stalled: that call has waited longer than `bound`,
    /// and no other has come back in that time. A single call that takes long while others come and go is no stall.
    std::optional<Duration> Stall(TimePoint now, Duration bound) const;

private:
    mutable CMutex m_mutex;
    std::multiset<TimePoint> m_started GK_GUARDED_BY(m_mutex);
    TimePoint m_lastReturn GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::db
