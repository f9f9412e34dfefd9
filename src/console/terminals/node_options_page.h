#pragma once

#include <QLineEdit>
#include <QTimer>

#include "console/terminals/node_settings_page.h"
#include "console/terminals/option_form.h"

namespace gk::console {

/// The terminal's options, and its clock, which is read once and then counted on here each second.
class CNodeInfoHWPage final : public CNodeSettingsPage {
    Q_OBJECT

public:
    CNodeInfoHWPage(const Context& context, CNodeSettingsCopy& copy);

    void Commit() override;

protected:
    bool Load() override;

private:
    void ReadClock();
    void ShowClock();

    COptionForm* m_form;
    QLineEdit* m_clock;
    QTimer m_ticks;
    OleDate m_timeRead;
    TimePoint m_readAt;
};

}  // namespace gk::console
