#pragma once

#include <thread>

#include "platform/clock.h"

namespace gk::testkit {

/// Long enough for a loaded machine under a sanitizer. Only a failing test waits it out.
inline constexpr Duration kPatience = std::chrono::seconds(30);

/// Whether the condition came true in time.
template <class Condition>
[[nodiscard]] bool Eventually(Condition holds, Duration patience = kPatience) {
    const TimePoint deadline = SystemClock().Now() + patience;
    while (!holds()) {
        if (SystemClock().Now() >= deadline) return false;
        std::this_thread::sleep_for(Duration(1));
    }
    return true;
}

}  // namespace gk::testkit
