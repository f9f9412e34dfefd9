#include "console/timezones/holiday_dates.h"

#include "console/shared/timezone_binding.h"

namespace gk::console {

ui::CReportList<HolidayDate>* MakeDateList(const QString& title, int width) {
    return new ui::CReportList<HolidayDate>(
        {.id = [](const HolidayDate& date) { return QVariant(date.value); },
         .columns = {{.title = title, .width = width, .text = &HolidayDate::text}}});
}

std::vector<HolidayDate> DatesOf(const GKHolidayList* holidays, CEdition edition) {
    std::vector<HolidayDate> dates;
    if (!holidays) return dates;
    for (const std::int16_t date : holidays->dates) {
        if (date != 0) dates.push_back({date, HolidayDateText(date, edition)});
    }
    return dates;
}

}  // namespace gk::console
