#include "console/shared/timezone_binding.h"

#include "console/shell/session/timezone_cache.h"

namespace gk::console {
namespace {

using ui::CellAccess;
using ui::CTimezoneGrid;

constexpr int kDatesPerMonth = 100;

template <class Entry>
const Entry* FindByCode(const std::array<Entry, kTimezoneCount>& entries, std::uint32_t count, std::uint32_t code) {
    const std::uint32_t listed = std::min<std::uint32_t>(count, kTimezoneCount);
    for (std::uint32_t place = 0; place < listed; ++place) {
        if (entries[place].code == code) return &entries[place];
    }
    return nullptr;
}

CellAccess AccessOf(const GKTimezoneRow& row, int hour) {
    const std::uint32_t bit = 1U << hour;
    if (row.secondWord & bit) return CellAccess::OpenDoor;
    return (row.hours & bit) ? CellAccess::Permit : CellAccess::Deny;
}

}  // namespace

const GKTimezone2* FindTimezone(const GKTimezoneTable2& set, std::uint32_t code) {
    return code == 0 ? nullptr : FindByCode(set.timezones, set.timezoneCount, code);
}

const GKHolidayList* FindHolidayList(const GKTimezoneTable2& set, std::uint32_t code) {
    return code == 0 ? nullptr : FindByCode(set.holidays, set.holidayCount, code);
}

TimezoneMinutes& MinutesOf(GKTZMinuteTable& table, std::uint32_t code) {
    return table.limits.at(code - 1);
}

const TimezoneMinutes& MinutesOf(const GKTZMinuteTable& table, std::uint32_t code) {
    return table.limits.at(code - 1);
}

TimezoneMinutes* FindMinutes(GKTZMinuteTable& table, std::uint32_t code) {
    return code == 0 || code > table.limits.size() ? nullptr : &table.limits[code - 1];
}

void ShowTimezone(CTimezoneGrid& grid, const GKTimezone2& timezone, const TimezoneMinutes& minutes) {
    for (int row = 0; row < CTimezoneGrid::kRows; ++row) {
        const GKTimezoneRow& masks = timezone.rows[kRecordRows[row]];
        for (int hour = 0; hour < CTimezoneGrid::kHours; ++hour) {
            grid.SetState({row, hour}, AccessOf(masks, hour));
            grid.SetMinute({row, hour}, minutes[row][hour]);
        }
    }
}

void ShowNoTimezone(CTimezoneGrid& grid) {
    for (int row = 0; row < CTimezoneGrid::kRows; ++row) {
        for (int hour = 0; hour < CTimezoneGrid::kHours; ++hour) {
            grid.SetState({row, hour}, CellAccess::Permit);
            grid.SetMinute({row, hour}, 0);
        }
    }
}

void TakeTimezone(const CTimezoneGrid& grid, GKTimezone2& timezone, TimezoneMinutes& minutes) {
    for (int row = 0; row < CTimezoneGrid::kRows; ++row) {
        GKTimezoneRow& masks = timezone.rows[kRecordRows[row]];
        masks = {};
        for (int hour = 0; hour < CTimezoneGrid::kHours; ++hour) {
            const CellAccess access = grid.GetState({row, hour});
            const std::uint32_t bit = 1U << hour;
            if (access != CellAccess::Deny) masks.hours |= bit;
            if (access == CellAccess::OpenDoor) masks.secondWord |= bit;
            const bool changes = grid.IsBoundary({row, hour});
            minutes[row][hour] = changes ? static_cast<std::uint8_t>(grid.Minute({row, hour})) : 0;
        }
    }
}

QString HolidayDateText(std::int32_t date, CEdition edition) {
    const int month = date / kDatesPerMonth;
    const int day = date % kDatesPerMonth;
    return edition.ShowsDayFirst() ? QString::asprintf("%02d / %02d", day, month)
                                   : QString::asprintf("%02d - %02d", month, day);
}

QStringList HolidayDateTexts(const GKHolidayList& holidays, CEdition edition) {
    QStringList texts;
    for (const std::int16_t date : holidays.dates) {
        if (date != 0) texts.append(HolidayDateText(date, edition));
    }
    return texts;
}

}  // namespace gk::console
