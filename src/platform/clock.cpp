#include "platform/clock.h"

#include <algorithm>
#include <ctime>

#include "platform/mutex.h"

namespace gk::inline platform {
namespace {

class CSystemClock final : public CClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }

    OleDate LocalNow() const override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const int second = std::min(local.tm_sec, 59);  // A leap second has no date.
        return OleDate::FromFields(
                   {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second})
            .value_or(OleDate());
    }

    Duration BlockingTime(TimePoint deadline) const override {
        constexpr Duration kLongest = std::chrono::hours(24);  // Keeps "for ever" within what poll accepts.
        const TimePoint now = Now();
        return deadline <= now ? Duration::zero() : std::min(std::chrono::ceil<Duration>(deadline - now), kLongest);
    }
};

}  // namespace

std::uint32_t CClock::TickCount() const {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<Duration>(Now().time_since_epoch()).count());
}

bool CClock::Sleep(Duration span, const std::stop_token& stop) const {
    CMutex mutex;
    CConditionVariable stopped;
    const std::stop_callback wake(stop, [&] {
        const CLock lock(mutex);
        stopped.NotifyOne();
    });
    CUniqueLock lock(mutex);
    return !stopped.WaitUntil(lock, *this, Now() + span, [&] { return stop.stop_requested(); });
}

const CClock& SystemClock() {
    static const CSystemClock clock;
    return clock;
}

}  // namespace gk::inline platform
