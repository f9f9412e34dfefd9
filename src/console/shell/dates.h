#pragma once

#include <QDate>

#include "platform/clock.h"

namespace gk::console {

/// That day at 00:00:00.
inline OleDate StartOf(QDate day) {
    return OleDate::FromFields({.year = day.year(), .month = day.month(), .day = day.day()}).value_or(OleDate());
}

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

/// Any date in the last year stands for never.
inline bool EverExpires(OleDate expiry) {
    return expiry < NeverExpires();
}

}  // namespace gk::console
