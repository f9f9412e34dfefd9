#include "sdk/plain_host.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <poll.h>

namespace gk::sdk {
namespace {

/// A span after a moment, or the last moment that the clock can tell when the span reaches beyond it: a caller may
/// ask to wait for ever.
TimePoint After(TimePoint from, Duration span) {
    const auto room = std::chrono::floor<Duration>(TimePoint::max() - from);
    return span < room ? from + span : TimePoint::max();
}

}  // namespace

CSubscription CPlainHost::Watch(int descriptor, Callback onReadable) {
    return Add({.callback = std::move(onReadable), .descriptor = descriptor});
}

CSubscription CPlainHost::StartTimer(Duration period, Callback onTimer) {
    return Add({.callback = std::move(onTimer), .due = After(m_clock.Now(), period), .period = period});
}

CSubscription CPlainHost::Post(Callback task) {
    return Add({.callback = std::move(task), .due = m_clock.Now()});
}

CSubscription CPlainHost::Add(Task task) {
    const TaskId id = ++m_lastId;
    m_tasks.emplace(id, std::move(task));
    return CSubscription([this, id] { m_tasks.erase(id); });
}

void CPlainHost::RunOnce(Duration patience) {
    // Tasks come and go while others run, so they are remembered by id. poll skips a negative descriptor.
    std::vector<TaskId> ids;
    std::vector<pollfd> descriptors;
    for (const auto& [id, task] : m_tasks) {
        ids.push_back(id);
        descriptors.push_back({.fd = task.descriptor.value_or(-1), .events = POLLIN});
        if (!task.descriptor) patience = std::min(patience, m_clock.BlockingTime(task.due));
    }
    const auto timeout = std::clamp<Duration::rep>(patience.count(), 0, std::numeric_limits<int>::max());
    poll(descriptors.data(), descriptors.size(), static_cast<int>(timeout));

    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = m_tasks.find(ids[i]);
        if (found == m_tasks.end()) continue;
        const Task& task = found->second;
        if (task.descriptor ? descriptors[i].revents != 0 : task.due <= m_clock.Now()) Run(ids[i]);
    }
}

void CPlainHost::Run(TaskId id) {
    Task& task = m_tasks.at(id);
    const Callback callback = task.callback;
    if (task.period) {
        task.due = After(m_clock.Now(), *task.period);
    } else if (!task.descriptor) {
        m_tasks.erase(id);
    }
    callback();
}

bool CPlainHost::RunUntil(const std::function<bool()>& done, Duration patience) {
    // The condition may also come true through another thread, which wakes nothing here.
    constexpr Duration kLongestNap{10};
    const TimePoint deadline = After(SystemClock().Now(), patience);
    while (!done()) {
        if (SystemClock().Now() >= deadline) return false;
        RunOnce(std::min(kLongestNap, SystemClock().BlockingTime(deadline)));
    }
    return true;
}

}  // namespace gk::sdk
