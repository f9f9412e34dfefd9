#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>

#include "platform/export.h"
#include "platform/ole_date.h"

namespace gk::inline platform {

using Duration = std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

/// The source of time for everything that waits or looks at the calendar, so that tests can move it.
class GK_EXPORT CClock {
public:
    virtual ~CClock() = default;

    /// Never jumps: for time-outs and periods.
    virtual TimePoint Now() const = 0;

    /// The date and time of day on the wall.
    virtual OleDate LocalNow() const = 0;

    /// How long a thread that waits for `deadline` may block, in real time, before it asks `Now` again.
    virtual Duration BlockingTime(TimePoint deadline) const = 0;

    /// Milliseconds from an arbitrary start; wraps after 49 days.
    std::uint32_t TickCount() const;

    /// Returns false when a stop was requested before the time had passed.
    bool Sleep(Duration span, const std::stop_token& stop) const;
};

/// The machine's own clock.
GK_EXPORT const CClock& SystemClock();

}  // namespace gk::inline platform
