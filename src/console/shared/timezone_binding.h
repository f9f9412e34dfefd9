#pragma once

#include <QStringList>

#include "protocol/edition.h"
#include "protocol/timezone_records.h"
#include "ui/timezone_grid.h"

// Between the timezone records of the cache and what the timezone screens show. A timezone's row of hours holds two
// masks: the hours that are permitted and those in which the door stands open. A cell shows open door over permit over
// deny.

namespace gk::console {

/// The minutes of one timezone, in the grid's order of rows.
using TimezoneMinutes = std::array<GKTZMinuteTable::Row, kTimezoneRows>;

/// Null for a code that the set does not hold: 0 means none, and a failed load leaves the set empty.
const GKTimezone2* FindTimezone(const GKTimezoneTable2& set, std::uint32_t code);
const GKHolidayList* FindHolidayList(const GKTimezoneTable2& set, std::uint32_t code);

/// Those of the timezone of a code from 1 to 16.
TimezoneMinutes& MinutesOf(GKTZMinuteTable& table, std::uint32_t code);
const TimezoneMinutes& MinutesOf(const GKTZMinuteTable& table, std::uint32_t code);

/// The same, or null for a code that has no minutes: 0, or one beyond the sixteen.
TimezoneMinutes* FindMinutes(GKTZMinuteTable& table, std::uint32_t code);

/// Shows its hours and its minutes.
void ShowTimezone(ui::CTimezoneGrid& grid, const GKTimezone2& timezone, const TimezoneMinutes& minutes);

/// What a terminal without a timezone allows: every hour, and no minute.
void ShowNoTimezone(ui::CTimezoneGrid& grid);

/// Writes the cells into the timezone's masks and its minutes. Only a minute at a change of access means something;
/// the others become 0.
void TakeTimezone(const ui::CTimezoneGrid& grid, GKTimezone2& timezone, TimezoneMinutes& minutes);

/// A date of a holiday list, month times 100 plus day, as the edition writes it.
QString HolidayDateText(std::int32_t date, CEdition edition);

/// The dates that the list holds, in its order; empty places are left out.
QStringList HolidayDateTexts(const GKHolidayList& holidays, CEdition edition);

}  // namespace gk::console
