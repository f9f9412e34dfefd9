#include "console/shell/setup/setup_backup_page.h"

#include <QVBoxLayout>

#include "console/shell/session/server_session.h"

namespace gk::console {

CSetupBackupPage::CSetupBackupPage(const Context& context, GKDB_SERVEROPTION& options)
    : CWizardPage(tr("System Settings"), tr("This page configures server settings.")),
      m_options(options),
      m_form(new CBackupOptionsForm(context, options)) {
    const bool possible = context.session.IsLocalServer() && CBackupOptionsForm::CanBackUp(context);
    m_form->AutoBackup().setChecked(possible);
    m_form->AutoBackup().setEnabled(possible);
    (new QVBoxLayout(this))->addWidget(m_form);
}

bool CSetupBackupPage::OnWizardNext() {
    if (!m_form->Validate()) return false;
    m_form->StoreIn(m_options);
    return true;
}

}  // namespace gk::console
