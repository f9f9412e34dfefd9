#pragma once

#include <array>
#include <bitset>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "protocol/terminal_model.h"

namespace gk::server {

/// Tasks of which a terminal needs only the latest that has not started, since each does all that is to be done.
enum class MergedTask { Delivery, ApbValue };

/// The tasks that wait for a terminal: each terminal's run one after another, in the order in which they fall due, and
/// those of different terminals side by side. So a terminal that does not answer holds up only its own tasks.
///
/// A worker thread is started whenever a terminal has a task due and no worker is free, so there are no more of them
/// than terminals with work; a few that run out of work stay for the next ones and the rest end. One more thread
/// watches the clock for the tasks that are posted with a delay.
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
    void Post(NodeId node, Task task, Duration delay = Duration::zero());

    /// The same, but merged with the task of this kind for the terminal that has not started yet. One that waits for
    /// its time gives way to this one, which waits for `delay`; one that is due already keeps its place in the
    /// terminal's queue and does this one's work there, but not before `delay` has passed: when the terminal reaches it
    /// sooner, it waits for its time like any delayed task. So no more than one of a kind waits, whatever holds up the
    /// terminal, and no work runs sooner than it was posted for; a task posted again more often than its delay waits
    /// until the posts pause for that long.
    void PostMerged(NodeId node, MergedTask kind, Task task, Duration delay);

    /// Whether the calling thread is a worker of some jobs, which must not wait for a task of its own jobs.
    static bool OnWorker();

    /// Waits until every task that is due has run, and those that they posted without a delay; or, while no worker is
    /// left and none can be started, until the running tasks have ended. Not for a task.
    void Flush();

    /// Waits for the running tasks and runs no other, now or later. Not for a task.
    void Stop();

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

    // These hold the lock.
    void MoveDueTasks();
    void Schedule(NodeId node, Queued queued, Duration delay);
    void Enqueue(NodeId node, Queued queued);
    void ServeReady(int freeWorkers);  // `freeWorkers` are about to look for work besides the idle and starting ones.
    bool StartWorker();
    bool Flushed() const;
    void ReapEndedWorkers(std::unique_lock<std::mutex>& lock);

    void WatchClock();
    void Work();

    const CClock& m_clock;
    const ThreadStarter m_startWorker;
    std::mutex m_mutex;
    std::condition_variable m_clockChanged;  // A delayed task, a worker that ended or was refused, or the stop.
    std::condition_variable m_workReady;     // For the idle workers.
    std::condition_variable m_taskEnded;     // For `Flush`.

    std::multimap<TimePoint, Delayed> m_delayed;
    std::array<std::deque<Queued>, kMaxNodeId + 1> m_queues;  // What is due for each terminal.
    std::deque<NodeId> m_ready;                               // Terminals with a task due and none running.
    std::bitset<kMaxNodeId + 1> m_running;
    int m_idleWorkers = 0;
    int m_liveWorkers = 0;                   // Started and not yet at their end.
    int m_startingWorkers = 0;               // Started and not yet looking for work.
    bool m_workerRefused = false;            // The last worker that was to start did not.
    std::optional<TimePoint> m_workerRetry;  // When to try again.
    bool m_stopped = false;

    std::list<std::jthread> m_workers;
    std::vector<std::thread::id> m_endedWorkers;  // Not joined yet.
    std::jthread m_clockThread;
};

}  // namespace gk::server
