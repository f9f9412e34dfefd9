#pragma once

#include "platform/clock.h"

namespace gk::console {

/// The same day at 23:59:59.
inline OleDate EndOfDay(OleDate date) {
    return date.StartOfDay() + (std::chrono::days(1) - std::chrono::seconds(1));
}

inline bool IsBeforeNow(OleDate date, const CClock& clock) {
    return date < clock.LocalNow();
}

/// The expiry date of a user who never expires.
inline OleDate NeverExpires() {
    return *OleDate::FromFields({.year = 9999, .month = 1, .day = 1});
}

}  // namespace gk::console
