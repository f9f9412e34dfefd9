#pragma once

#include <functional>
#include <map>
#include <thread>

#include "platform/clock.h"
#include "platform/mutex.h"

namespace gk::inline platform {

class CTimer;

/// One thread that runs tasks one after another, in the order in which they fall due.
class CTimerQueue {
public:
    using Task = std::function<void()>;

    explicit CTimerQueue(const CClock& clock);
    ~CTimerQueue();

    /// Runs the task once, after `delay`.
    void Post(Task task, Duration delay = Duration::zero());

    /// Waits until every task that is due has run. Not for the queue's own thread.
    void Flush();

    /// Waits for the running task and runs no other, now or later. Not for the queue's own thread.
    void Stop();

private:
    friend class CTimer;

    struct Entry {
        Task task;
        Duration period;      // Zero runs it once.
        const CTimer* owner;  // Null for a posted task.
    };

    /// Replaces the owner's entry, if it has one.
    void Schedule(Duration delay, Entry entry) GK_EXCLUDES(m_mutex);
    void Cancel(const CTimer* owner, bool waitForTask) GK_EXCLUDES(m_mutex);
    void Remove(const CTimer* owner) GK_REQUIRES(m_mutex);
    bool HasDueTask() const GK_REQUIRES(m_mutex);
    void Run() GK_EXCLUDES(m_mutex);

    const CClock& m_clock;
    CMutex m_mutex;
    CConditionVariable m_changed;
    std::multimap<TimePoint, Entry> m_entries GK_GUARDED_BY(m_mutex);
    const Entry* m_running GK_GUARDED_BY(m_mutex) = nullptr;
    bool m_stopped GK_GUARDED_BY(m_mutex) = false;
    std::jthread m_thread;
};

/// A task on a queue that can be started again or stopped, from any thread. The queue must outlive it.
class CTimer {
public:
    explicit CTimer(CTimerQueue& queue) : m_queue(queue) {}
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    /// Stops the timer and waits for its task, if that is running on another thread.
    ~CTimer() { m_queue.Cancel(this, true); }

    void StartOnce(Duration delay, CTimerQueue::Task task) {
        m_queue.Schedule(delay, {std::move(task), Duration::zero(), this});
    }

    /// The first run is one period from now. Runs that were missed are not made up for.
    void StartRepeating(Duration period, CTimerQueue::Task task) {
        m_queue.Schedule(period, {std::move(task), period, this});
    }

    /// Does not wait: a task that has begun runs to its end.
    void Stop() { m_queue.Cancel(this, false); }

private:
    CTimerQueue& m_queue;
};

}  // namespace gk::inline platform
