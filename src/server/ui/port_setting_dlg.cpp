#include "server/ui/port_setting_dlg.h"

#include <cstdio>

#include <QBoxLayout>
#include <QFormLayout>

#include "protocol/setting_names.h"
#include "ui/edits.h"
#include "ui/forms.h"

namespace gk::server {
namespace {

constexpr int kMaxPortDigits = 5;

QLineEdit* MakePortEdit(std::int32_t port) {
    auto* edit = new ui::CFilteredEdit(ui::Characters::Digits, kMaxPortDigits);
    edit->setText(QString::number(port));
    return edit;
}

}  // namespace

CPortSettingDlg::CPortSettingDlg(const CHome& home, const QString& address, Ports ports, ui::CMessageBoxes& messages)
    : m_home(home),
      m_ports(ports),
      m_messages(messages),
      m_consolePort(MakePortEdit(ports.console)),
      m_terminalPort(MakePortEdit(ports.terminal)) {
    setWindowTitle(tr("Gatehall - Port setting"));
    QGroupBox* const group = ui::MakeValueGroup(tr("Connection Information"), {{tr("Server IP address:"), address}});
    auto* form = static_cast<QFormLayout*>(group->layout());
    form->addRow(tr("Connection port of Portiva:"), m_consolePort);
    form->addRow(tr("Connection port of terminal:"), m_terminalPort);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::FocusAndSelect(*m_consolePort);
}

void CPortSettingDlg::accept() {
    const std::optional<Ports> ports = ReadPorts();
    if (!ports) return;
    if (*ports == m_ports) return reject();

    const QString question =
        tr("The port number setting must be same as one of terminal and Portiva.\n"
           "Are you sure you want to change port numbers?");
    if (m_messages.Ask(question) && Store(*ports)) QDialog::accept();
}

std::optional<Ports> CPortSettingDlg::ReadPorts() {
    const auto refuse = [this](QLineEdit& edit, const QString& reason) {
        m_messages.Warn(reason);
        ui::FocusAndSelect(edit);
        return std::nullopt;
    };
    for (QLineEdit* edit : {m_consolePort, m_terminalPort}) {
        if (edit->text().toUShort() == 0) return refuse(*edit, tr("Please enter an integer between 1 and 65535."));
    }
    const Ports ports{.console = m_consolePort->text().toInt(), .terminal = m_terminalPort->text().toInt()};
    if (ports.console == ports.terminal) return refuse(*m_terminalPort, tr("The two port numbers must differ."));
    return ports;
}

bool CPortSettingDlg::Store(Ports ports) {
    try {
        CSettings().Set(GK_PORT_PV, ports.console).Set(GK_PORT_NODE, ports.terminal).MergeInto(m_home);
        m_ports = ports;
        return true;
    } catch (const CSettingsError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        m_messages.Show({.text = tr("Port Error: Failed to change port information."), .kind = ui::MessageKind::Error});
        return false;
    }
}

}  // namespace gk::server
