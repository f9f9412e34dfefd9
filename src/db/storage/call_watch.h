#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "platform/clock.h"
#include "platform/mutex.h"

namespace gk::db {

/// The calls that wait for one data source, so that a source which has stopped answering is found even while every
/// thread that asks it hangs. Safe for any thread; its locks are never held while a database is at work.
class CCallWatch {
public:
    /// Opens a connection of its own to the source and runs a trivial statement on it; throws when it cannot.
    using Probe = std::function<void()>;

    /// The clock must outlive the watch and any probe that it has started.
    CCallWatch(const CClock& clock, Probe probe);
    CCallWatch(const CCallWatch&) = delete;
    CCallWatch& operator=(const CCallWatch&) = delete;
    ~CCallWatch();

    /// One call, from its construction to its destruction.
    class CCall {
    public:
        explicit CCall(CCallWatch& watch);
        CCall(const CCall&) = delete;
        CCall& operator=(const CCall&) = delete;
        ~CCall();

        /// The calls of this thread have reached the source, so that their return says that it answers. A call that
        /// ends before, on a wrong argument or with nothing to ask the source, says nothing of it.
        static void NoteReached();

    private:
        CCallWatch& m_watch;
        std::multiset<TimePoint>::iterator m_entry;
        CCall* const m_outer;  // The call of this thread that this one is made within.
        bool m_reached = false;
    };

    /// How long the oldest call has waited, once the source has stalled. A call that has waited longer than three
    /// quarters of `bound` while none came back is only a suspicion, since a purge or a lock that another process
    /// holds may rightly take long: the watch then probes the source, at most once at a time and again every half
    /// `bound` while the suspicion lasts. It has stalled when a probe has not succeeded within a quarter of `bound`.
    /// Never waits for the source; a probe that hangs is left to itself.
    std::optional<Duration> Stall(Duration bound);

    /// Whether a probe is under way: one that has ended has told the watch how it went.
    bool IsProbing() const;

private:
    struct ProbeState {
        CMutex mutex;
        bool isRunning GK_GUARDED_BY(mutex) = false;
        std::optional<TimePoint> started GK_GUARDED_BY(mutex);
        bool hasFailed GK_GUARDED_BY(mutex) = false;  // The last probe that ended.
        std::thread prober GK_GUARDED_BY(mutex);      // Joined once it has ended, so that its end is ordered.
    };

    void JoinEndedProbe();

    const CClock& m_clock;
    const Probe m_probe;
    const std::shared_ptr<ProbeState> m_probeState = std::make_shared<ProbeState>();  // Shared with a running probe.

    mutable CMutex m_mutex;
    std::multiset<TimePoint> m_started GK_GUARDED_BY(m_mutex);
    TimePoint m_lastReturn GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::db
