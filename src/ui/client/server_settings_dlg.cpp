#include "ui/client/server_settings_dlg.h"

#include <QFormLayout>

#include "ui/banner.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::ui {
namespace {

constexpr int kMaxAddressLength = 99;
constexpr int kMaxPortDigits = 5;
constexpr int kMaxTimeoutDigits = 6;

}  // namespace

CServerSettingsDlg::CServerSettingsDlg(ConnectionSettings& settings, Product product, CEdition edition,
                                       CMessageBoxes& messages, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_messages(messages),
      m_address(new CFilteredEdit(Characters::Any, kMaxAddressLength)),
      m_port(new CFilteredEdit(Characters::Digits, kMaxPortDigits)),
      m_timeout(new CFilteredEdit(Characters::Digits, kMaxTimeoutDigits)) {
    setWindowTitle(tr("Server Settings"));
    m_address->setText(ToQString(settings.serverAddress));
    m_port->setText(ToQString(settings.serverPort));
    m_timeout->setText(QString::number(settings.timeoutSeconds));

    auto* form = new QFormLayout;
    form->addRow(tr("&Server: "), m_address);
    form->addRow(tr("&Port: "), m_port);
    form->addRow(tr("&Timeout(Sec): "), m_timeout);
    auto* content = new QVBoxLayout;
    content->addWidget(new QLabel(tr("Please enter the server information to connect.")));
    content->addLayout(form);
    content->addStretch();
    content->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    LayOutWithBanner(*this, new CBanner(product, edition), content);
    FocusAndSelect(*m_address);
}

void CServerSettingsDlg::accept() {
    bool isNumber = false;
    const int timeout = m_timeout->text().toInt(&isNumber);
    if (!isNumber) {
        m_messages.Warn(tr("Please enter an integer."));
        return FocusAndSelect(*m_timeout);
    }
    const QString address = m_address->text().trimmed();
    if (address.isEmpty()) return FocusAndSelect(*m_address);
    if (m_port->text().isEmpty()) return FocusAndSelect(*m_port);

    m_settings.serverAddress = address.toStdString();
    m_settings.serverPort = m_port->text().toStdString();
    m_settings.timeoutSeconds = timeout;
    QDialog::accept();
}

}  // namespace gk::ui
