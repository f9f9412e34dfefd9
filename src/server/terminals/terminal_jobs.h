#pragma once

#include <array>
#include <bitset>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "protocol/terminal_model.h"

namespace gk::server {

/// The tasks that wait for a terminal: each terminal's run one after another, in the order in which they fall due, and
/// those of different terminals side by side. So a terminal that does not answer holds up only its own tasks.
///
/// A worker thread is started whenever a terminal has a task due and no worker is free, so there are no more of them
/// than terminals with work; a few that run out of work stay for the next ones and the rest end. One more thread
/// watches the clock for the tasks that are posted with a delay.
class CTerminalJobs {
public:
    using Task = std::function<void()>;

    explicit CTerminalJobs(const CClock& clock);
    ~CTerminalJobs() { Stop(); }
    CTerminalJobs(const CTerminalJobs&) = delete;
    CTerminalJobs& operator=(const CTerminalJobs&) = delete;

    /// Runs the task for the terminal once, after `delay`. Nothing after `Stop`. The node id must be valid.
    void Post(NodeId node, Task task, Duration delay = Duration::zero());

    /// Waits until every task that is due has run, and those that they posted without a delay. Not for a task.
    void Flush();

    /// Waits for the running tasks and runs no other, now or later. Not for a task.
    void Stop();

private:
    struct Delayed {
        NodeId node;
        Task task;
    };

    // These hold the lock.
    void MoveDueTasks();
    void Enqueue(NodeId node, Task task);
    void ServeReady(int freeWorkers);  // `freeWorkers` are about to look for work besides the idle ones.
    void ReapEndedWorkers(std::unique_lock<std::mutex>& lock);

    void WatchClock();
    void Work();

    const CClock& m_clock;
    std::mutex m_mutex;
    std::condition_variable m_clockChanged;  // A delayed task, a worker that ended, or the stop.
    std::condition_variable m_workReady;     // For the idle workers.
    std::condition_variable m_taskEnded;     // For `Flush`.

    std::multimap<TimePoint, Delayed> m_delayed;
    std::array<std::deque<Task>, kMaxNodeId + 1> m_queues;  // What is due for each terminal.
    std::deque<NodeId> m_ready;                             // Terminals with a task due and none running.
    std::bitset<kMaxNodeId + 1> m_running;
    int m_idleWorkers = 0;
    bool m_stopped = false;

    std::list<std::jthread> m_workers;
    std::vector<std::thread::id> m_endedWorkers;  // Not joined yet.
    std::jthread m_clockThread;
};

}  // namespace gk::server
