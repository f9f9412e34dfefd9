#pragma once

#include "protocol/edition.h"
#include "protocol/timezone_records.h"
#include "ui/report_list.h"

namespace gk::console {

/// A date of a holiday list: month times 100 plus day.
struct HolidayDate {
    std::int16_t value = 0;
    QString text;
};

/// A list of holiday dates under one column of that width.
ui::CReportList<HolidayDate>* MakeDateList(const QString& title, int width);

/// The dates that the list holds, in its order; none for no list.
std::vector<HolidayDate> DatesOf(const GKHolidayList* holidays, CEdition edition);

}  // namespace gk::console
