#pragma once

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>

#include "console/shell/context.h"
#include "console/timezones/holiday_dates.h"
#include "protocol/timezone_records.h"

namespace gk::console {

/// "Holiday list Modification": the name and the up to thirty dates of one holiday list, picked in a calendar of the
/// current year. "Add" writes them into the list it was given.
class CHolidayAddDlg final : public QDialog {
    Q_OBJECT

public:
    /// In bytes, as the record holds it.
    static constexpr int kNameLength = decltype(GKHolidayList::name)::kMaxLength;

    CHolidayAddDlg(const Context& context, GKHolidayList& holidays, QWidget* parent);

    void accept() override;

private:
    void OnSelect();

    const Context& m_context;
    GKHolidayList& m_holidays;
    QLineEdit* m_name;
    QCalendarWidget* m_calendar;
    ui::CReportList<HolidayDate>* m_dates;
};

}  // namespace gk::console
