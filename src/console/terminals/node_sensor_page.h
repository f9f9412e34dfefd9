#pragma once

#include "console/terminals/node_settings_page.h"
#include "console/terminals/sensor_form.h"

namespace gk::console {

/// The settings of the terminal's fingerprint sensor.
class CNodeInfoFPPage final : public CNodeSettingsPage {
    Q_OBJECT

public:
    CNodeInfoFPPage(const Context& context, CNodeSettingsCopy& copy);

    void Commit() override;

protected:
    bool Load() override;

private:
    CSensorForm* m_form;
};

}  // namespace gk::console
