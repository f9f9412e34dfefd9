#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/export.h"
#include "platform/fixed_text.h"

// When users may pass: the timezones with their holidays, and the minutes that refine their hours. The database
// stores these records as they are, terminals hold copies and consoles edit them.

namespace gk::inline protocol {

/// Timezones and holiday lists have the codes 1 to 16; entry k has code k + 1.
inline constexpr std::size_t kTimezoneCount = 16;

/// A timezone has a row for holidays and one for each day of the week.
inline constexpr std::size_t kTimezoneRows = 8;
inline constexpr std::size_t kHolidayRow = 0;

/// The row of a day (0 for Sunday to 6) in a timezone entry, whose week begins on Sunday.
constexpr std::size_t TimezoneRowOfDay(int dayOfWeek) {
    return dayOfWeek + 1;
}

/// The row of a day (0 for Sunday to 6) in the minute table, whose week begins on Monday.
constexpr std::size_t MinuteRowOfDay(int dayOfWeek) {
    return dayOfWeek == 0 ? 7 : dayOfWeek;
}

/// Bit h of an hour mask allows hour h.
inline constexpr std::uint32_t kAllHours = 0xFFFFFF;

struct GKHolidayList {
    std::uint32_t code = 0;
    FixedText<20> name;
    std::array<std::int16_t, 30> dates{};  ///< Month times 100 plus day; 0 in an unused slot.
    std::uint32_t unused = 0;

    /// Whether every slot is unused or names a day of the year, 29 February included.
    GK_EXPORT bool HasCalendarDates() const;

    bool operator==(const GKHolidayList&) const = default;
};
static_assert(sizeof(GKHolidayList) == 88 && offsetof(GKHolidayList, dates) == 24);

struct GKTimezone {
    std::uint32_t code = 0;
    FixedText<20> name;
    std::uint32_t holidayCode = 0;  ///< Anything but 1 to 16 means no holidays.
    std::array<std::uint32_t, kTimezoneRows> hours{};
    std::uint32_t lastWord = 0;

    bool operator==(const GKTimezone&) const = default;
};
static_assert(sizeof(GKTimezone) == 64 && offsetof(GKTimezone, hours) == 28);

struct GKTimezoneRow {
    std::uint32_t hours = 0;
    std::uint32_t secondWord = 0;  ///< Only terminals read it.

    bool operator==(const GKTimezoneRow&) const = default;
};

struct GKTimezone2 {
    std::uint32_t code = 0;
    FixedText<20> name;
    std::uint32_t holidayCode = 0;
    std::array<GKTimezoneRow, kTimezoneRows> rows{};
    std::uint32_t lastWord = 0;

    bool operator==(const GKTimezone2&) const = default;
};
static_assert(sizeof(GKTimezone2) == 96 && offsetof(GKTimezone2, rows) == 28);

template <class Timezone>
struct GKTimezoneSet {
    std::uint32_t version = 0;  ///< Rises with every change; 0 until the first.
    std::uint32_t timezoneCount = 0;
    std::array<Timezone, kTimezoneCount> timezones{};
    std::uint32_t holidayCount = 0;
    std::array<GKHolidayList, kTimezoneCount> holidays{};

    /// Gives every entry the code of its place.
    constexpr void Renumber() {
        for (std::uint32_t place = 0; place < kTimezoneCount; ++place) {
            timezones[place].code = holidays[place].code = place + 1;
        }
    }

    bool operator==(const GKTimezoneSet&) const = default;
};

/// The first form, for terminals of the first generation.
using GKTimezoneTable = GKTimezoneSet<GKTimezone>;
static_assert(sizeof(GKTimezoneTable) == 2444 && offsetof(GKTimezoneTable, holidayCount) == 1032);

/// The second form, which is the server's own.
using GKTimezoneTable2 = GKTimezoneSet<GKTimezone2>;
static_assert(sizeof(GKTimezoneTable2) == 2956 && offsetof(GKTimezoneTable2, holidayCount) == 1544);

/// Sixteen timezones that allow every hour, and sixteen empty holiday lists.
GK_EXPORT GKTimezoneTable2 DefaultTimezoneTable();

/// The first form has no second words: they are dropped on the way there and 0 on the way back.
GK_EXPORT GKTimezoneTable ToFirstForm(const GKTimezoneTable2& table);
GK_EXPORT GKTimezoneTable2 ToSecondForm(const GKTimezoneTable& table);

/// For each timezone, row and hour, the minute at which an allowed time begins or ends within that hour.
struct GKTZMinuteTable {
    using Row = std::array<std::uint8_t, 24>;

    std::uint32_t version = 0;
    std::array<std::array<Row, kTimezoneRows>, kTimezoneCount> limits{};

    bool operator==(const GKTZMinuteTable&) const = default;
};
static_assert(sizeof(GKTZMinuteTable) == 3076);

}  // namespace gk::inline protocol
