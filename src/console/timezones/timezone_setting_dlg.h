#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "console/shell/context.h"
#include "console/timezones/holiday_dates.h"
#include "ui/timezone_grid.h"

namespace gk::console {

/// "Timezone Setting": the server's sixteen timezones, each shown with its hours and holidays. The edits of the two
/// dialogs that it opens collect in the cache; OK stores them in the server and has it send them to every connected
/// terminal that has timezones.
class CTimezoneSettingDlg final : public QDialog {
    Q_OBJECT

public:
    CTimezoneSettingDlg(const Context& context, QWidget* parent);

    /// Loads and runs the dialog, for the super manager only.
    void Run();

    void accept() override;

private:
    struct TimezoneRow {
        std::size_t index = 0;
        std::uint32_t code = 0;
        QString name;
        std::uint32_t holidayCode = 0;
    };

    void Fill();
    void ShowTimezone();
    void OnModify();
    void OnHolidays();
    void PushToTerminals();

    const Context& m_context;
    ui::CReportList<TimezoneRow>* m_list;
    ui::CReportList<HolidayDate>* m_dates;
    QLineEdit* m_version;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_holidayCode;
    ui::CTimezoneGrid* m_grid;
    QPushButton* m_ok = nullptr;
};

}  // namespace gk::console
