#include "console/terminals/node_sensor_page.h"

#include <QVBoxLayout>

namespace gk::console {

CNodeInfoFPPage::CNodeInfoFPPage(const Context& context, CNodeSettingsCopy& copy)
    : CNodeSettingsPage(context, copy, tr("Fingerprint Settings"),
                        tr("This page shows fingerprint device settings on terminal.\nYou can change image "
                           "brightness and security levels."),
                        tr("Failed to retrieve terminal information. (Terminal ID: %1)")),
      m_form(new CSensorForm) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addStretch();
    connect(m_form, &CSensorForm::Edited, this, [this] {
        m_copy.MarkModified(CNodeSettingsCopy::Group::Sensor);
        emit Changed();
    });
}

bool CNodeInfoFPPage::Load() {
    if (!m_copy.LoadSensorSettings()) {
        Refuse(m_copy.LastError());
        return true;
    }
    m_form->Show(m_copy.Record(), m_copy.HardwareId());
    return true;
}

void CNodeInfoFPPage::Commit() {
    if (m_copy.IsLoaded(CNodeSettingsCopy::Group::Sensor)) m_form->Put(m_copy.Record());
}

}  // namespace gk::console
