#include "sdk/node_settings.h"

#include <utility>

#include "protocol/timezone_records.h"

namespace gk::sdk {

bool CNodeSettings::get_DaysAllowed(std::int32_t day) {
    return (m_options.basic.daysAllowed & DayBit(day)) != 0;
}

void CNodeSettings::put_DaysAllowed(std::int32_t day, bool allowed) {
    std::uint8_t& days = m_options.basic.daysAllowed;
    days = allowed ? days | DayBit(day) : days & ~DayBit(day);
}

void CNodeSettings::put_TimezoneCode(std::int32_t code) {
    if (code >= 0 && std::cmp_less_equal(code, kTimezoneCount)) m_options.basic.timezoneCode = LowByte(code);
}

/// No bit for a number that is no day.
std::uint8_t CNodeSettings::DayBit(std::int32_t day) {
    constexpr std::int32_t kDaysInWeek = 7;
    if (day >= 1 && day <= kDaysInWeek) return 1 << (day - 1);
    Refuse(GKPVAPI_ERROR_INVALIDPARAMETER);
    return 0;
}

void CNodeSettings::PutHour(std::uint8_t& field, std::int32_t hour) {
    constexpr std::int32_t kEndOfDay = 24;
    if (hour >= 0 && hour <= kEndOfDay) {
        field = LowByte(hour);
    } else {
        Refuse(GKPVAPI_ERROR_INVALIDPARAMETER);
    }
}

}  // namespace gk::sdk
