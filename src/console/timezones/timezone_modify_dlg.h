#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "console/shared/timezone_binding.h"
#include "console/shell/context.h"
#include "console/timezones/holiday_dates.h"
#include "protocol/timezone_records.h"

namespace gk::console {

/// "Timezone modification": one timezone of the cache, with its name, its holiday list, its hours and the minute of
/// each change of access. OK writes it into the cache; Cancel leaves the cache alone.
class CTimezoneModifyDlg final : public QDialog {
    Q_OBJECT

public:
    /// In bytes, as the record holds it.
    static constexpr int kNameLength = decltype(GKTimezone2::name)::kMaxLength;

    /// `index` is the timezone's place in the cache's set, 0 to 15.
    CTimezoneModifyDlg(const Context& context, std::size_t index, QWidget* parent);

    void accept() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowHolidays();
    /// Asks for the minute at which a change of access happens within the cell's hour. False where the cell has none
    /// to ask for, so that the right button there chooses what a click paints.
    bool AskMinute(ui::CTimezoneGrid::Cell cell);
    void ShowPaintMenu(const QPoint& point);

    const Context& m_context;
    const std::size_t m_index;
    QLineEdit* m_name;
    QComboBox* m_holidays;
    ui::CReportList<HolidayDate>* m_dates;
    ui::CTimezoneGrid* m_grid;
};

}  // namespace gk::console
