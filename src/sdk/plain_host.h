#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/export.h"
#include "sdk/host.h"

namespace gk::sdk {

/// An event loop for clients that have none of their own. It belongs to one thread and must outlive its subscriptions.
class GK_EXPORT CPlainHost final : public CHost {
public:
    /// The clock moves the timers. The waits of `RunOnce` and `RunUntil` are in real time.
    explicit CPlainHost(const CClock& clock = SystemClock()) : m_clock(clock) {}
    CPlainHost(const CPlainHost&) = delete;
    CPlainHost& operator=(const CPlainHost&) = delete;

    CSubscription Watch(int descriptor, Callback onReadable) override;
    CSubscription StartTimer(Duration period, Callback onTimer) override;
    CSubscription Post(Callback task) override;

    /// Waits until something is due, for `patience` at most, and runs what is.
    void RunOnce(Duration patience = {});

    /// Runs the loop until the condition holds (true) or the time is up (false).
    bool RunUntil(const std::function<bool()>& done, Duration patience);

private:
    using TaskId = std::uint64_t;

    /// Waits either for its descriptor or for its time.
    struct Task {
        Callback callback;
        std::optional<int> descriptor;
        TimePoint due;
        std::optional<Duration> period;
    };

    CSubscription Add(Task task);
    void Run(TaskId id);

    const CClock& m_clock;
    std::map<TaskId, Task> m_tasks;
    TaskId m_lastId = 0;
};

}  // namespace gk::sdk
