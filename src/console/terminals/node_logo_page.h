#pragma once

#include <QLabel>
#include <QLineEdit>

#include "console/terminals/node_settings_page.h"

namespace gk::console {

/// The logo that the terminal shows and its firmware version. It only shows: other dialogs change both.
class CNodeInfoEtcPage final : public CNodeSettingsPage {
    Q_OBJECT

public:
    CNodeInfoEtcPage(const Context& context, CNodeSettingsCopy& copy);

protected:
    bool Load() override;

private:
    QLabel* m_logo;
    QLineEdit* m_version;
};

}  // namespace gk::console
