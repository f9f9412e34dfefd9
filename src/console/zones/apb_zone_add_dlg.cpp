#include "console/zones/apb_zone_add_dlg.h"

#include <QVBoxLayout>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/forms.h"

namespace gk::console {

CApbZoneAddDlg::CApbZoneAddDlg(const Context& context, QWidget* parent) : QDialog(parent), m_context(context) {
    setWindowTitle(tr("Add Zone"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_edits = std::make_unique<CZoneEdits>(*form, kIdLength);
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    m_edits->Id().setFocus();
}

void CApbZoneAddDlg::accept() {
    if (!m_edits->AreFilled(m_context.messages)) return;
    const std::int32_t id = m_edits->ZoneId();
    const auto zones = m_context.session.Portiva().get_ApbZoneInfo();
    zones->put_ZoneID(id);
    zones->put_ZoneName(m_edits->Name().text().toStdString());
    zones->RegisterApbZoneInfo();
    const ResultCode code = zones->get_ErrorCode();
    if (code == GKDBSVR_ERR_DATA_DUPLICATED) {
        m_context.messages.Warn(tr("This zone ID already exists. You have to input the other."));
        return;
    }
    if (code != kOk) {
        m_context.errors.ShowNodeError(tr("Failed to enroll zone information. (Zone ID: %1)").arg(id), id, code);
        return;
    }
    m_registered = {.id = id, .idText = m_edits->Id().text(), .name = m_edits->Name().text()};
    QDialog::accept();
}

}  // namespace gk::console
