#include "console/shell/setup/setup_backup_page.h"

#include <string_view>

#include <QVBoxLayout>

#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr std::string_view kProposedBackupFile = "backup.mdb";

}  // namespace

CSetupBackupPage::CSetupBackupPage(const Context& context, GKDB_SERVEROPTION& options)
    : CWizardPage(tr("System Settings"), tr("This page configures server settings.")),
      m_options(options),
      m_form(new CBackupOptionsForm(context, options)) {
    const bool possible = context.session.IsLocalServer() && CBackupOptionsForm::CanBackUp(context);
    m_form->AutoBackup().setChecked(possible);
    m_form->AutoBackup().setEnabled(possible);
    // The backup that it offers needs a place, and the home is one that the server can write.
    if (possible && options.backup_path.View().empty()) {
        m_form->Location().Edit().setText(ui::ToQString(context.session.Home().File(kProposedBackupFile).string()));
    }
    (new QVBoxLayout(this))->addWidget(m_form);
}

bool CSetupBackupPage::OnWizardNext() {
    if (!m_form->Validate()) return false;
    m_form->StoreIn(m_options);
    return true;
}

}  // namespace gk::console
