#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "console/terminals/node_settings_page.h"
#include "ui/timezone_grid.h"

namespace gk::console {

/// Which of the timezones stored in the terminal it applies. A terminal whose firmware predates timezones shows
/// instead the days and hours that its options allow.
class CNodeInfoTimezonePage final : public CNodeSettingsPage {
    Q_OBJECT

public:
    CNodeInfoTimezonePage(const Context& context, CNodeSettingsCopy& copy);

protected:
    bool Load() override;

private:
    void ShowAllowedHours();
    void ShowCode(std::int32_t code);
    void OnChoice(int index);

    QLineEdit* m_version;
    QComboBox* m_code;
    QLineEdit* m_name;
    QLineEdit* m_holidayCode;
    QLineEdit* m_holidayName;
    QListWidget* m_holidays;
    ui::CTimezoneGrid* m_grid;
};

}  // namespace gk::console
