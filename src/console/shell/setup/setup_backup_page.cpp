#include "console/shell/setup/setup_backup_page.h"

#include <string_view>
#include <system_error>

#include <QVBoxLayout>

#include "console/shell/session/server_session.h"
#include "platform/instance_lock.h"
#include "protocol/local_messages.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr std::string_view kProposedBackupFile = "backup.mdb";

/// Whether a server serves this home, and so may write into it. A server under an account of its own, as a service
/// is, serves a home of its own and cannot reach into the console's.
bool IsServersHome(const CHome& home) {
    try {
        return CInstanceLock::Holder(home, kServerNames.lock).has_value();
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

CSetupBackupPage::CSetupBackupPage(const Context& context, GKDB_SERVEROPTION& options)
    : CWizardPage(tr("System Settings"), tr("This page configures server settings.")),
      m_options(options),
      m_form(new CBackupOptionsForm(context, options)) {
    const bool possible = context.session.IsLocalServer() && CBackupOptionsForm::CanBackUp(context);
    // The backup that it offers needs a place that the server can write. Without one it is left to the operator, who
    // knows where the server's account may write, rather than offered with a place that the server refuses.
    const bool hasPlace = !options.backup_path.View().empty() || IsServersHome(context.session.Home());
    m_form->AutoBackup().setChecked(possible && hasPlace);
    m_form->AutoBackup().setEnabled(possible);
    if (possible && options.backup_path.View().empty() && hasPlace) {
        const Path proposed = context.session.Home().File(CHome::kBackupFolder) / kProposedBackupFile;
        m_form->Location().Edit().setText(ui::ToQString(proposed.string()));
    }
    (new QVBoxLayout(this))->addWidget(m_form);
}

bool CSetupBackupPage::OnWizardNext() {
    if (!m_form->Validate()) return false;
    m_form->StoreIn(m_options);
    return true;
}

}  // namespace gk::console
