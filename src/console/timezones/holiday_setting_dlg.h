#pragma once

#include <QDialog>
#include <QLineEdit>

#include "console/shell/context.h"
#include "console/timezones/holiday_dates.h"

namespace gk::console {

/// "Setting holiday list": the sixteen holiday lists, edited on a copy of the cache's set that OK writes back.
class CHolidaySettingDlg final : public QDialog {
    Q_OBJECT

public:
    CHolidaySettingDlg(const Context& context, QWidget* parent);

    void accept() override;

private:
    struct ListRow {
        std::uint32_t code = 0;
        QString name;
    };

    void Fill();
    void ShowList();
    void OnModify();

    const Context& m_context;
    GKTimezoneTable2 m_copy;
    ui::CReportList<ListRow>* m_lists;
    ui::CReportList<HolidayDate>* m_dates;
    QLineEdit* m_code;
    QLineEdit* m_name;
};

}  // namespace gk::console
