#include "protocol/timezone_records.h"

#include <algorithm>
#include <chrono>

namespace gk::inline protocol {
namespace {

// A name is copied as text, so that one which fills its field without a terminator arrives terminated.

GKTimezone Convert(const GKTimezone2& from) {
    GKTimezone to{.code = from.code,
                  .name = FixedText<20>(from.name.View()),
                  .holidayCode = from.holidayCode,
                  .lastWord = from.lastWord};
    std::ranges::transform(from.rows, to.hours.begin(), &GKTimezoneRow::hours);
    return to;
}

GKTimezone2 Convert(const GKTimezone& from) {
    GKTimezone2 to{.code = from.code,
                   .name = FixedText<20>(from.name.View()),
                   .holidayCode = from.holidayCode,
                   .lastWord = from.lastWord};
    std::ranges::transform(from.hours, to.rows.begin(), [](std::uint32_t hours) { return GKTimezoneRow{hours}; });
    return to;
}

template <class To, class From>
To ConvertSet(const From& from) {
    To to{.version = from.version,
          .timezoneCount = from.timezoneCount,
          .holidayCount = from.holidayCount,
          .holidays = from.holidays};
    std::ranges::transform(from.timezones, to.timezones.begin(), [](const auto& entry) { return Convert(entry); });
    for (GKHolidayList& holidays : to.holidays) {
        holidays.name = holidays.name.View();
    }
    return to;
}

}  // namespace

GKTimezoneTable2 DefaultTimezoneTable() {
    GKTimezoneTable2 table{.timezoneCount = kTimezoneCount, .holidayCount = kTimezoneCount};
    table.Renumber();
    for (GKTimezone2& timezone : table.timezones) {
        timezone.rows.fill({.hours = kAllHours});
    }
    return table;
}

GKTimezoneTable ToFirstForm(const GKTimezoneTable2& table) {
    return ConvertSet<GKTimezoneTable>(table);
}

GKTimezoneTable2 ToSecondForm(const GKTimezoneTable& table) {
    return ConvertSet<GKTimezoneTable2>(table);
}

bool GKHolidayList::HasCalendarDates() const {
    // A leap year, so that 29 February is a day of it.
    constexpr std::chrono::year kLeapYear{2000};
    return std::ranges::all_of(dates, [&](std::int16_t date) {
        if (date <= 0) return date == 0;
        const auto month = static_cast<unsigned>(date / 100);
        const auto day = static_cast<unsigned>(date % 100);
        return month <= 12 && (kLeapYear / std::chrono::month(month) / std::chrono::day(day)).ok();
    });
}

}  // namespace gk::inline protocol
