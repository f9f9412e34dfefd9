#include "console/terminals/node_logo_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPixmap>

#include "console/shared/logo_preview.h"

namespace gk::console {
namespace {

constexpr QSize kLogoSize{80, 32};

}  // namespace

CNodeInfoEtcPage::CNodeInfoEtcPage(const Context& context, CNodeSettingsCopy& copy)
    : CNodeSettingsPage(context, copy, tr("Logo/Firmware"),
                        tr("This pages shows logo data and firmware version on terminal.\nYou can change logo and "
                           "firmware from \"Terminal Management\" menu."),
                        tr("Failed to retrieve logo data from terminal. (Terminal ID: %1)")),
      m_logo(new QLabel),
      m_version(new QLineEdit) {
    m_logo->setObjectName("logo");
    m_logo->setFixedSize(kLogoSize + QSize(2, 2));
    m_logo->setFrameShape(QFrame::Box);
    m_version->setReadOnly(true);
    auto* logoGroup = new QGroupBox(tr("Logo information"));
    auto* logoLayout = new QHBoxLayout(logoGroup);
    logoLayout->addWidget(m_logo);
    logoLayout->addStretch();
    auto* firmwareGroup = new QGroupBox(tr("Firmware information"));
    auto* firmwareForm = new QFormLayout(firmwareGroup);
    firmwareForm->addRow(tr("Version: "), m_version);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logoGroup);
    layout->addWidget(firmwareGroup);
    layout->addStretch();
}

bool CNodeInfoEtcPage::Load() {
    m_version->setText(m_copy.FirmwareText());
    const NodeLogo logo = ReadNodeLogo(m_context, m_copy.Node());
    if (logo.code != kOk) {
        Refuse(logo.code);
        return true;
    }
    m_logo->setPixmap(QPixmap::fromImage(logo.image.scaled(kLogoSize)));
    return true;
}

}  // namespace gk::console
