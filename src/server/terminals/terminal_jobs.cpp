#include "server/terminals/terminal_jobs.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/contain.h"

namespace gk::server {
namespace {

/// Workers that wait for more when they run out of work; any others end. Enough that a change delivered to many
/// terminals at once finds most of its workers waiting, instead of starting a thread for each terminal while it holds
/// the lock that every other post waits for.
constexpr int kIdleWorkersKept = 64;

/// A worker that runs out of work while this many wait already waits only a while and then ends, so that a burst of
/// changes keeps its workers and a quiet server holds no more threads than it did before the burst.
constexpr int kIdleWorkersKeptForGood = 2;
constexpr Duration kIdleWorkerLinger = std::chrono::milliseconds(200);

/// How long after the system refused a worker thread one is tried again.
constexpr Duration kWorkerRetryDelay = std::chrono::seconds(1);

thread_local bool t_onWorker = false;

}  // namespace

bool CTerminalJobs::OnWorker() {
    return t_onWorker;
}

CTerminalJobs::CTerminalJobs(const CClock& clock, ThreadStarter startWorker)
    : m_clock(clock), m_startWorker(std::move(startWorker)), m_clockThread([this] { WatchClock(); }) {}

void CTerminalJobs::Post(NodeId node, Task task, Duration delay) {
    int starts = 0;
    {
        const CLock lock(m_mutex);
        if (!m_stopped) Schedule(node, {std::move(task), std::nullopt}, delay);
        starts = TakeStarts();
    }
    StartWorkers(starts);
}

void CTerminalJobs::PostEach(std::span<const NodeId> nodes, const std::function<Task(NodeId)>& taskFor) {
    std::vector<Task> tasks;  // Die outside the lock when the jobs have stopped.
    tasks.reserve(nodes.size());
    for (const NodeId node : nodes) {
        tasks.push_back(taskFor(node));
    }
    int waking = 0;
    int starts = 0;
    {
        const CLock lock(m_mutex);
        if (m_stopped) return;
        MoveDueTasks();
        bool ready = false;
        for (std::size_t each = 0; each < nodes.size(); ++each) {
            ready = Queue(nodes[each], {std::move(tasks[each]), std::nullopt}) || ready;
        }
        if (ready) waking = ServeReady(0);
        starts = TakeStarts();
    }
    // Outside the lock: each wake costs the system some microseconds, and a post for another terminal would wait for
    // all of them, while each woken worker only waited for the lock.
    WakeIdle(waking);
    StartWorkers(starts);
}

void CTerminalJobs::PostMerged(NodeId node, MergedTask kind, Task task, Duration delay) {
    Task replaced;  // Dies outside the lock, since what it captured may post again as it goes.
    int starts = 0;
    {
        const CLock lock(m_mutex);
        if (!m_stopped) Merge(node, kind, std::move(task), delay, replaced);
        starts = TakeStarts();
    }
    StartWorkers(starts);
}

void CTerminalJobs::Merge(NodeId node, MergedTask kind, Task task, Duration delay, Task& replaced) {
    MoveDueTasks();
    std::deque<Queued>& queue = m_queues[static_cast<std::size_t>(node)];
    // One that is due already keeps its place and does the latest work there: sent to the back, it would be put off
    // for as long as the task is posted again before the terminal reaches it. The work still waits for its delay.
    if (const auto due = std::ranges::find(queue, kind, &Queued::kind); due != queue.end()) {
        replaced = std::exchange(due->task, std::move(task));
        due->notBefore = m_clock.Now() + delay;
        return;
    }
    if (const auto waiting = std::ranges::find_if(
            m_delayed,
            [&](const auto& entry) { return entry.second.node == node && entry.second.queued.kind == kind; });
        waiting != m_delayed.end()) {
        replaced = std::move(waiting->second.queued.task);
        m_delayed.erase(waiting);
    }
    Schedule(node, {std::move(task), kind}, delay);
}

void CTerminalJobs::Schedule(NodeId node, Queued queued, Duration delay) {
    if (delay > Duration::zero()) {
        m_delayed.emplace(m_clock.Now() + delay, Delayed{node, std::move(queued)});
        m_clockChanged.NotifyAll();
        return;
    }
    MoveDueTasks();  // They fell due before this one.
    Enqueue(node, std::move(queued));
}

void CTerminalJobs::Flush() {
    CUniqueLock lock(m_mutex);
    if (!m_stopped) MoveDueTasks();
    if (const int starts = TakeStarts(); starts > 0) {
        lock.Unlock();
        StartWorkers(starts);
        lock.Lock();
    }
    m_taskEnded.Wait(lock, [this]() GK_REQUIRES(m_mutex) { return Flushed(); });
}

bool CTerminalJobs::Flushed() const {
    if (m_stopped) return true;
    if (m_running.any()) return false;
    return m_ready.empty() || (m_liveWorkers == 0 && m_workerRefused);
}

void CTerminalJobs::Stop() {
    std::list<std::jthread> workers;
    std::array<std::deque<Queued>, kMaxNodeId + 1> unrun;
    std::multimap<TimePoint, Delayed> delayed;
    {
        const CLock lock(m_mutex);
        m_stopped = true;
        m_clockChanged.NotifyAll();
        m_workReady.NotifyAll();
        m_taskEnded.NotifyAll();
    }
    if (m_clockThread.joinable()) m_clockThread.join();
    {
        // Only a worker's own end still needs the lock, and no worker is started any more once the posts that are
        // starting some have stopped, after the one that each is starting.
        CUniqueLock lock(m_mutex);
        m_taskEnded.Wait(lock, [this]() GK_REQUIRES(m_mutex) { return m_launches == 0; });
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
        Enqueue(due.mapped().node, std::move(due.mapped().queued));
    }
}

void CTerminalJobs::Enqueue(NodeId node, Queued queued) {
    if (Queue(node, std::move(queued))) WakeIdle(ServeReady(0));
}

bool CTerminalJobs::Queue(NodeId node, Queued queued) {
    std::deque<Queued>& queue = m_queues[static_cast<std::size_t>(node)];
    queue.push_back(std::move(queued));
    if (queue.size() > 1 || m_running.test(static_cast<std::size_t>(node))) return false;

    m_ready.push_back(node);
    return true;
}

int CTerminalJobs::ServeReady(int freeWorkers) {
    // Every worker that is about to look for work takes one terminal, so each terminal beyond them needs a new worker.
    // Without new ones the idle workers take the terminals in turn.
    const int unserved = static_cast<int>(std::ssize(m_ready)) - freeWorkers - m_startingWorkers;
    if (const int needed = unserved - m_idleWorkers; needed > 0) {
        // Counted as started at once, so that no other post starts them too; the caller starts them once it has let
        // the lock go, since a thread takes the system tens of microseconds to give, and every post waits for the lock.
        m_toStart += needed;
        m_liveWorkers += needed;
        m_startingWorkers += needed;
    }
    // One idle worker for each terminal: waking all of them would have each take the lock that every post and every
    // worker waits for, only to find the work taken.
    return std::max(0, std::min(unserved, m_idleWorkers));
}

void CTerminalJobs::WakeIdle(int workers) {
    for (int woken = 0; woken < workers; ++woken) {
        m_workReady.NotifyOne();
    }
}

void CTerminalJobs::StartWorkers(int count) {
    while (count > 0) {
        std::jthread worker;
        std::optional<std::system_error> refusal;
        try {
            worker = m_startWorker([this] { Work(); });
        } catch (const std::system_error& error) {
            refusal = error;
        }
        const CLock lock(m_mutex);
        --count;
        if (refusal) {
            if (!m_workerRefused)
                std::fprintf(stderr, "A terminal's worker could not be started: %s\n", refusal->what());
            m_workerRefused = true;
            m_workerRetry = m_clock.Now() + kWorkerRetryDelay;
            m_clockChanged.NotifyAll();
            ForgoWorkers(count + 1);  // The workers that there are serve the terminals meanwhile.
            count = 0;
        } else {
            m_workers.push_back(std::move(worker));
            // It may have ended already, and waits to be joined.
            if (!m_endedWorkers.empty()) m_clockChanged.NotifyAll();
            m_workerRefused = false;
            m_workerRetry.reset();
            if (m_stopped) {
                ForgoWorkers(count);
                count = 0;
            }
        }
        if (count == 0 && --m_launches == 0) m_taskEnded.NotifyAll();  // For a stop that waits.
    }
}

int CTerminalJobs::TakeStarts() {
    const int starts = std::exchange(m_toStart, 0);
    if (starts > 0) ++m_launches;
    return starts;
}

void CTerminalJobs::ForgoWorkers(int count) {
    m_liveWorkers -= count;
    m_startingWorkers -= count;
    m_taskEnded.NotifyAll();  // A flush that waits for these workers waits in vain.
}

std::vector<std::jthread> CTerminalJobs::TakeEndedWorkers() {
    std::vector<std::jthread> ended;
    if (m_endedWorkers.empty()) return ended;
    for (auto worker = m_workers.begin(); worker != m_workers.end();) {
        if (const auto found = std::ranges::find(m_endedWorkers, worker->get_id()); found != m_endedWorkers.end()) {
            m_endedWorkers.erase(found);
            ended.push_back(std::move(*worker));
            worker = m_workers.erase(worker);
        } else {
            ++worker;
        }
    }
    // What is left ended before its starter added it to the list, and is taken next time.
    return ended;
}

void CTerminalJobs::WatchClock() {
    CUniqueLock lock(m_mutex);
    while (!m_stopped) {
        MoveDueTasks();
        if (m_workerRetry && *m_workerRetry <= m_clock.Now()) {
            m_workerRetry.reset();
            if (!m_ready.empty())
                WakeIdle(ServeReady(0));  // Its starts set the next try when the system refuses again.
        }
        const int starts = TakeStarts();
        if (std::vector<std::jthread> ended = TakeEndedWorkers(); starts > 0 || !ended.empty()) {
            lock.Unlock();
            StartWorkers(starts);
            ended.clear();
            lock.Lock();
        }
        if (m_stopped) break;
        std::optional<TimePoint> wake = m_workerRetry;
        if (!m_delayed.empty() && (!wake || m_delayed.begin()->first < *wake)) wake = m_delayed.begin()->first;
        if (wake) {
            m_clockChanged.WaitFor(lock, m_clock.BlockingTime(*wake));
        } else {
            m_clockChanged.Wait(lock);
        }
    }
}

void CTerminalJobs::Work() {
    t_onWorker = true;
    CUniqueLock lock(m_mutex);
    --m_startingWorkers;
    while (!m_stopped) {
        if (m_ready.empty()) {
            if (m_idleWorkers >= kIdleWorkersKept) break;
            const bool lingers = m_idleWorkers >= kIdleWorkersKeptForGood;
            ++m_idleWorkers;
            if (lingers) {
                // Woken for a terminal that another worker took first, it lingers on for the rest of its time.
                m_workReady.WaitFor(lock, kIdleWorkerLinger,
                                    [this]() GK_REQUIRES(m_mutex) { return m_stopped || !m_ready.empty(); });
            } else {
                m_workReady.Wait(lock);
            }
            --m_idleWorkers;
            if (lingers && m_ready.empty()) break;
            continue;
        }

        const NodeId node = m_ready.front();
        m_ready.pop_front();
        const auto slot = static_cast<std::size_t>(node);
        std::deque<Queued>& queue = m_queues[slot];
        if (const std::optional<TimePoint> notBefore = queue.front().notBefore;
            notBefore && *notBefore > m_clock.Now()) {
            // Reached before its time: it waits among the delayed tasks, and the terminal's next task goes on.
            m_delayed.emplace(*notBefore, Delayed{node, std::move(queue.front())});
            queue.pop_front();
            m_clockChanged.NotifyAll();
            if (!queue.empty()) m_ready.push_front(node);  // Still its turn; this worker takes it.
            m_taskEnded.NotifyAll();                       // A flush need not wait for it.
            continue;
        }
        Task task = std::move(queue.front().task);
        queue.pop_front();
        m_running.set(slot);
        lock.Unlock();
        Contain("A terminal's task", task);
        task = nullptr;  // What it captured may post again as it dies.
        lock.Lock();
        m_running.reset(slot);
        m_taskEnded.NotifyAll();
        if (m_stopped) break;
        // Behind the terminals that have waited meanwhile; this worker takes the first of them.
        if (!m_queues[slot].empty()) {
            m_ready.push_back(node);
            WakeIdle(ServeReady(1));
            if (const int starts = TakeStarts(); starts > 0) {
                lock.Unlock();
                StartWorkers(starts);
                lock.Lock();
            }
        }
    }
    --m_liveWorkers;
    if (!m_stopped) {
        m_endedWorkers.push_back(std::this_thread::get_id());
        m_clockChanged.NotifyAll();
    }
}

}  // namespace gk::server
