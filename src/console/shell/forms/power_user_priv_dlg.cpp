#include "console/shell/forms/power_user_priv_dlg.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/forms.h"

namespace gk::console {

CPowerUserPrivDlg::CPowerUserPrivDlg(const Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_rights(new CRightsForm(RightsRules::PowerUser)) {
    setWindowTitle(tr("Power User Privilege Setup"));
    QDialogButtonBox* const buttons = ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Apply"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rights);
    layout->addWidget(buttons);
}

int CPowerUserPrivDlg::exec() {
    sdk::CPortiva& portiva = m_context.session.Portiva();
    if (const ResultCode code = portiva.GetUserPrivilege(kPowerUserPrivilege); code != kOk) {
        m_context.errors.ShowError(tr("Failed to retrieve the Power User privileges."), code);
        return Rejected;
    }
    m_rights->Show({.user_function = portiva.get_nUserPrivilege(),
                    .group_function = portiva.get_nGroupPrivilege(),
                    .node_function = portiva.get_nNodePrivilege(),
                    .log_function = portiva.get_nLogPrivilege()});
    return QDialog::exec();
}

void CPowerUserPrivDlg::accept() {
    GKDB_PRIVINFO privilege;
    m_rights->StoreIn(privilege);
    sdk::CPortiva& portiva = m_context.session.Portiva();
    portiva.put_nUserPrivilege(privilege.user_function);
    portiva.put_nGroupPrivilege(privilege.group_function);
    portiva.put_nNodePrivilege(privilege.node_function);
    portiva.put_nLogPrivilege(privilege.log_function);

    const ResultCode code = portiva.UpdateUserPrivilege(kPowerUserPrivilege);
    if (code != kOk) m_context.errors.ShowError(tr("Failed to update the Power User privileges."), code);
    done(code == kOk ? Accepted : Rejected);
}

}  // namespace gk::console
