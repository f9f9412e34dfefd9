#include "server/terminals/terminal_jobs.h"

#include <algorithm>
#include <utility>

#include "platform/contain.h"

namespace gk::server {
namespace {

/// Workers that wait for more when they run out of work; any others end.
constexpr int kIdleWorkersKept = 2;

}  // namespace

CTerminalJobs::CTerminalJobs(const CClock& clock) : m_clock(clock), m_clockThread([this] { WatchClock(); }) {}

void CTerminalJobs::Post(NodeId node, Task task, Duration delay) {
    const std::lock_guard lock(m_mutex);
    if (m_stopped) return;
    if (delay > Duration::zero()) {
        m_delayed.emplace(m_clock.Now() + delay, Delayed{node, std::move(task)});
        m_clockChanged.notify_all();
        return;
    }
    MoveDueTasks();  // They fell due before this one.
    Enqueue(node, std::move(task));
}

void CTerminalJobs::Flush() {
    std::unique_lock lock(m_mutex);
    if (!m_stopped) MoveDueTasks();
    m_taskEnded.wait(lock, [this] { return m_stopped || (m_ready.empty() && m_running.none()); });
}

void CTerminalJobs::Stop() {
    std::list<std::jthread> workers;
    std::array<std::deque<Task>, kMaxNodeId + 1> unrun;
    std::multimap<TimePoint, Delayed> delayed;
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_clockChanged.notify_all();
        m_workReady.notify_all();
        m_taskEnded.notify_all();
    }
    if (m_clockThread.joinable()) m_clockThread.join();
    {
        // Only a worker's own end still needs the lock, and no worker is started any more.
        const std::lock_guard lock(m_mutex);
        workers = std::move(m_workers);
        unrun = std::move(m_queues);
        delayed = std::move(m_delayed);
        m_ready.clear();
    }
    // The workers are joined first, and the tasks that never ran die outside the lock, since what they captured may
    // post again as it goes.
    workers.clear();
}

void CTerminalJobs::MoveDueTasks() {
    const TimePoint now = m_clock.Now();
    while (!m_delayed.empty() && m_delayed.begin()->first <= now) {
        auto due = m_delayed.extract(m_delayed.begin());
        Enqueue(due.mapped().node, std::move(due.mapped().task));
    }
}

void CTerminalJobs::Enqueue(NodeId node, Task task) {
    std::deque<Task>& queue = m_queues[static_cast<std::size_t>(node)];
    queue.push_back(std::move(task));
    if (queue.size() > 1 || m_running.test(static_cast<std::size_t>(node))) return;

    m_ready.push_back(node);
    ServeReady(0);
}

void CTerminalJobs::ServeReady(int freeWorkers) {
    // Every free worker takes one terminal, so one more is needed when more terminals wait than there are of them.
    if (std::ssize(m_ready) > m_idleWorkers + freeWorkers) {
        m_workers.emplace_back([this] { Work(); });
    } else if (m_idleWorkers > 0) {
        m_workReady.notify_one();
    }
}

void CTerminalJobs::ReapEndedWorkers(std::unique_lock<std::mutex>& lock) {
    if (m_endedWorkers.empty()) return;
    std::vector<std::jthread> ended;
    for (auto worker = m_workers.begin(); worker != m_workers.end();) {
        if (std::ranges::find(m_endedWorkers, worker->get_id()) != m_endedWorkers.end()) {
            ended.push_back(std::move(*worker));
            worker = m_workers.erase(worker);
        } else {
            ++worker;
        }
    }
    m_endedWorkers.clear();
    lock.unlock();
    ended.clear();
    lock.lock();
}

void CTerminalJobs::WatchClock() {
    std::unique_lock lock(m_mutex);
    while (!m_stopped) {
        MoveDueTasks();
        ReapEndedWorkers(lock);
        if (m_stopped) break;
        if (m_delayed.empty()) {
            m_clockChanged.wait(lock);
        } else {
            m_clockChanged.wait_for(lock, m_clock.BlockingTime(m_delayed.begin()->first));
        }
    }
}

void CTerminalJobs::Work() {
    std::unique_lock lock(m_mutex);
    while (!m_stopped) {
        if (m_ready.empty()) {
            if (m_idleWorkers >= kIdleWorkersKept) break;
            ++m_idleWorkers;
            m_workReady.wait(lock);
            --m_idleWorkers;
            continue;
        }

        const NodeId node = m_ready.front();
        m_ready.pop_front();
        const auto slot = static_cast<std::size_t>(node);
        Task task = std::move(m_queues[slot].front());
        m_queues[slot].pop_front();
        m_running.set(slot);
        lock.unlock();
        Contain("A terminal's task", task);
        task = nullptr;  // What it captured may post again as it dies.
        lock.lock();
        m_running.reset(slot);
        // Behind the terminals that have waited meanwhile; this worker takes the first of them.
        if (!m_queues[slot].empty()) {
            m_ready.push_back(node);
            ServeReady(1);
        }
        m_taskEnded.notify_all();
    }
    if (!m_stopped) {
        m_endedWorkers.push_back(std::this_thread::get_id());
        m_clockChanged.notify_all();
    }
}

}  // namespace gk::server
