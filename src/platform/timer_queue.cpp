#include "platform/timer_queue.h"

#include "platform/contain.h"

namespace gk::inline platform {

CTimerQueue::CTimerQueue(const CClock& clock) : m_clock(clock), m_thread([this] { Run(); }) {}

CTimerQueue::~CTimerQueue() {
    Stop();
}

void CTimerQueue::Post(Task task, Duration delay) {
    Schedule(delay, {std::move(task), Duration::zero(), nullptr});
}

void CTimerQueue::Flush() {
    CUniqueLock lock(m_mutex);
    m_changed.NotifyAll();
    m_changed.Wait(lock, [this]() GK_REQUIRES(m_mutex) { return m_stopped || (!m_running && !HasDueTask()); });
}

void CTimerQueue::Stop() {
    {
        const CLock lock(m_mutex);
        m_stopped = true;
        m_changed.NotifyAll();
    }
    if (m_thread.joinable()) m_thread.join();
}

void CTimerQueue::Schedule(Duration delay, Entry entry) {
    const CLock lock(m_mutex);
    if (m_stopped) return;
    if (entry.owner) Remove(entry.owner);
    m_entries.emplace(m_clock.Now() + delay, std::move(entry));
    m_changed.NotifyAll();
}

void CTimerQueue::Cancel(const CTimer* owner, bool waitForTask) {
    CUniqueLock lock(m_mutex);
    Remove(owner);
    if (waitForTask && std::this_thread::get_id() != m_thread.get_id()) {
        m_changed.Wait(lock, [&]() GK_REQUIRES(m_mutex) {
            Remove(owner);  // The task may have started its own timer again.
            return !m_running || m_running->owner != owner;
        });
    }
    m_changed.NotifyAll();
}

void CTimerQueue::Remove(const CTimer* owner) {
    std::erase_if(m_entries, [owner](const auto& item) { return item.second.owner == owner; });
}

bool CTimerQueue::HasDueTask() const {
    return !m_entries.empty() && m_entries.begin()->first <= m_clock.Now();
}

void CTimerQueue::Run() {
    CUniqueLock lock(m_mutex);
    while (!m_stopped) {
        if (m_entries.empty()) {
            m_changed.Wait(lock);
            continue;
        }
        if (!HasDueTask()) {
            m_changed.WaitFor(lock, m_clock.BlockingTime(m_entries.begin()->first));
            continue;
        }

        const auto next = m_entries.extract(m_entries.begin());
        Entry& entry = next.mapped();
        if (entry.period > Duration::zero()) {
            const auto missed = (m_clock.Now() - next.key()) / entry.period;
            m_entries.emplace(next.key() + (missed + 1) * entry.period, entry);
        }

        m_running = &entry;
        lock.Unlock();
        Contain("A background task", entry.task);
        entry.task = nullptr;  // What it captured may call back into the queue as it dies.
        lock.Lock();
        m_running = nullptr;
        m_changed.NotifyAll();
    }
}

}  // namespace gk::inline platform
