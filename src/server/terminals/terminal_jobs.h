#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/mutex.h"
#include "protocol/terminal_model.h"

namespace gk::server {

/// Tasks of which a terminal needs only the latest that has not started, since each does all that is to be done.
enum class MergedTask { Delivery, ApbValue, UserListCheck };

/// The tasks that wait for a terminal: each terminal's run one after another, in the order in which they fall due, and
/// those of different terminals side by side. So a terminal that does not answer holds up only its own tasks.
///
/// A worker thread is started whenever a terminal has a task due and no worker is free, so there are no more of them
/// than terminals with work; up to 64 that run out of work stay for the next ones, all but two of them for a fifth
/// of a second at most, and the rest end. One more thread watches the clock for the tasks that are posted with a delay.
///
/// When the system gives no thread for a worker, the workers that there are serve the waiting terminals in turn, and
/// new ones are tried again a second later, as many as terminals wait; tasks that no worker can take wait without
/// holding up `Flush` or `Stop`.
class CTerminalJobs {
public:
    using Task = std::function<void()>;

    /// Starts a thread that runs the work. Throws `std::system_error` when the system has none to give.
    using ThreadStarter = std::function<std::jthread(std::function<void()>)>;

    static std::jthread StartThread(std::function<void()> work) { return std::jthread(std::move(work)); }

    explicit CTerminalJobs(const CClock& clock, ThreadStarter startWorker = StartThread);
    ~CTerminalJobs() { Stop(); }
    CTerminalJobs(const CTerminalJobs&) = delete;
    CTerminalJobs& operator=(const CTerminalJobs&) = delete;

    /// Runs the task for the terminal once, after `delay`. Nothing after `Stop`. The node id must be valid.
    void Post(NodeId node, Task task, Duration delay = Duration::zero()) GK_EXCLUDES(m_mutex);

    /// The same, but merged with the task of this kind for the terminal that has not started yet. One that waits for
    /// its time gives way to this one, which waits for `delay`; one that is due already keeps its place in the
    /// terminal's queue and does this one's work there, but not before `delay` has passed: when the terminal reaches it
    /// sooner, it waits for its time like any delayed task. So no more than one of a kind waits, whatever holds up the
    /// terminal, and no work runs sooner than it was posted for; a task posted again more often than its delay waits
    /// until the posts pause for that long.
    void PostMerged(NodeId node, MergedTask kind, Task task, Duration delay) GK_EXCLUDES(m_mutex);

    /// Posts a task for each of the terminals at once, made by `taskFor`, and wakes the workers once for all of them.
    void PostEach(std::span<const NodeId> nodes, const std::function<Task(NodeId)>& taskFor) GK_EXCLUDES(m_mutex);

    /// Whether the calling thread is a worker of some jobs, which must not wait for a task of its own jobs.
    static bool OnWorker();

    /// Waits until every task that is due has run, and those that they posted without a delay; or, while no worker is
    /// left and none can be started, until the running tasks have ended. Not for a task.
    void Flush() GK_EXCLUDES(m_mutex);

    /// Waits for the running tasks and runs no other, now or later. Not for a task.
    void Stop() GK_EXCLUDES(m_mutex);

private:
    struct Queued {
        Task task;
        std::optional<MergedTask> kind;
        std::optional<TimePoint> notBefore;  // Set when a merged task's later work took its place in the queue.
    };
    struct Delayed {
        NodeId node;
        Queued queued;
    };

    void MoveDueTasks() GK_REQUIRES(m_mutex);
    void Schedule(NodeId node, Queued queued, Duration delay) GK_REQUIRES(m_mutex);
    void Enqueue(NodeId node, Queued queued) GK_REQUIRES(m_mutex);
    /// Queues the task, and says whether its terminal became ready.
    bool Queue(NodeId node, Queued queued) GK_REQUIRES(m_mutex);
    // `freeWorkers` are about to look for work besides the idle and starting ones.
    /// Counts the workers that the ready terminals need, for the caller to start, and says how many idle ones to wake
    /// for them.
    int ServeReady(int freeWorkers) GK_REQUIRES(m_mutex);
    void Merge(NodeId node, MergedTask kind, Task task, Duration delay, Task& replaced) GK_REQUIRES(m_mutex);
    /// With the lock or without it: a worker looks for ready terminals under the lock before it waits.
    void WakeIdle(int workers);
    /// The workers that `ServeReady` has counted so far, for the caller to start with `StartWorkers` once it has let
    /// the lock go. A stop waits for the caller meanwhile.
    int TakeStarts() GK_REQUIRES(m_mutex);
    void StartWorkers(int count) GK_EXCLUDES(m_mutex);
    /// Counted workers that are not started after all.
    void ForgoWorkers(int count) GK_REQUIRES(m_mutex);
    bool Flushed() const GK_REQUIRES(m_mutex);
    // The workers that have ended, for the caller to join outside the lock.
    std::vector<std::jthread> TakeEndedWorkers() GK_REQUIRES(m_mutex);

    void WatchClock() GK_EXCLUDES(m_mutex);
    void Work() GK_EXCLUDES(m_mutex);

    const CClock& m_clock;
    const ThreadStarter m_startWorker;
    CMutex m_mutex;
    CConditionVariable m_clockChanged;  // A delayed task, a worker that ended or was refused, or the stop.
    CConditionVariable m_workReady;     // For the idle workers.
    CConditionVariable m_taskEnded;     // For `Flush`.

    std::multimap<TimePoint, Delayed> m_delayed GK_GUARDED_BY(m_mutex);
    std::array<std::deque<Queued>, kMaxNodeId + 1> m_queues GK_GUARDED_BY(m_mutex);  // What is due for each terminal.
    std::deque<NodeId> m_ready GK_GUARDED_BY(m_mutex);  // Terminals with a task due and none running.
    std::bitset<kMaxNodeId + 1> m_running GK_GUARDED_BY(m_mutex);
    int m_idleWorkers GK_GUARDED_BY(m_mutex) = 0;
    int m_liveWorkers GK_GUARDED_BY(m_mutex) = 0;                   // Started and not yet at their end.
    int m_startingWorkers GK_GUARDED_BY(m_mutex) = 0;               // Started and not yet looking for work.
    int m_toStart GK_GUARDED_BY(m_mutex) = 0;                       // Counted as started, for a caller to start.
    int m_launches GK_GUARDED_BY(m_mutex) = 0;                      // Callers that are starting the workers they took.
    bool m_workerRefused GK_GUARDED_BY(m_mutex) = false;            // The last worker that was to start did not.
    std::optional<TimePoint> m_workerRetry GK_GUARDED_BY(m_mutex);  // When to try again.
    bool m_stopped GK_GUARDED_BY(m_mutex) = false;

    std::list<std::jthread> m_workers GK_GUARDED_BY(m_mutex);
    std::vector<std::thread::id> m_endedWorkers GK_GUARDED_BY(m_mutex);  // Not joined yet.
    std::jthread m_clockThread;
};

}  // namespace gk::server
