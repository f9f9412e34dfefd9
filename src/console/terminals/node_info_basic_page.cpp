#include "console/terminals/node_info_basic_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLocale>

#include "console/shell/forms/fields.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr int kMaxTextLength = 49;

}  // namespace

CNodeInfoBasicPage::CNodeInfoBasicPage(const Context& context, CNodeSettingsCopy& copy)
    : CNodeSettingsPage(context, copy, tr("Basic Information"),
                        tr("This page shows terminal information enrolled in server.\nYou can change terminal "
                           "information."),
                        tr("Failed to retrieve terminal information. (Terminal ID: %1)")),
      m_id(ui::MakeShownField()),
      m_name(new CNameEdit(kMaxTextLength)),
      m_description(new CNameEdit(kMaxTextLength)),
      m_registered(ui::MakeShownField()),
      m_status(ui::MakeShownField()),
      m_address(ui::MakeShownField()),
      m_firmware(ui::MakeShownField()) {
    auto* group = new QGroupBox(tr("Basic information"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("Terminal ID: "), m_id);
    form->addRow(tr("Terminal name: "), m_name);
    form->addRow(tr("Description: "), m_description);
    form->addRow(tr("Registerd on: "), m_registered);
    form->addRow(tr("Current status: "), m_status);
    form->addRow(tr("IP address: "), m_address);
    form->addRow(tr("Firmware version: "), m_firmware);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();

    for (QLineEdit* edit : {m_name, m_description}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_copy.MarkModified(CNodeSettingsCopy::Group::Basic);
            emit Changed();
        });
    }
}

bool CNodeInfoBasicPage::Load() {
    if (!m_copy.LoadBasic()) return false;
    const sdk::CNodeInfo& record = m_copy.Record();
    m_id->setText(QString::number(m_copy.Node()));
    m_name->setText(QString::fromStdString(record.get_NodeName()));
    m_description->setText(QString::fromStdString(record.get_Description()));
    m_registered->setText(QLocale().toString(ui::ToQDateTime(record.get_RegistDate()).date(), QLocale::ShortFormat));
    m_status->setText(ui::GetNodeStatusText(m_copy.State(), ui::Product::Console));
    m_address->setText(QString::fromStdString(record.get_IPAddress()));
    m_firmware->setText(m_copy.FirmwareText());
    m_name->setFocus();
    return true;
}

bool CNodeInfoBasicPage::Validate() {
    if (!m_name->text().isEmpty()) return true;
    m_context.messages.Warn(tr("Please enter terminal name."));
    m_name->setFocus();
    return false;
}

void CNodeInfoBasicPage::Commit() {
    sdk::CNodeInfo& record = m_copy.Record();
    record.put_NodeID(m_copy.Node());
    record.put_NodeName(m_name->text().toStdString());
    record.put_Description(m_description->text().toStdString());
}

}  // namespace gk::console
