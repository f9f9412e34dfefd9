#include "console/shell/setup/setup_wizard.h"

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "console/shell/setup/setup_backup_page.h"
#include "console/shell/setup/setup_basic_page.h"
#include "console/shell/setup/setup_manager_page.h"
#include "ui/icons.h"

namespace gk::console {

CSetupWizard::CSetupWizard(const Context& context, Mode mode)
    : CWizardSheet(Kind::Once, tr("Server Setting & Manager Enrollment Wizard"), ui::ProductIcon(ui::Product::Server)),
      m_context(context),
      m_mode(mode) {
    // After a failure the session still has the usual ones.
    context.session.LoadSystemOptions();
    m_options = context.session.SystemOptions();

    if (mode == Mode::Full) {
        AddOptionPages();
    } else {
        setButtonLayout({Stretch, FinishButton, CancelButton});
        setButtonText(FinishButton, tr("OK"));
    }
    m_managerPage = new CSetupManagerPage(context, m_options);
    AddPage(m_managerPage);
}

void CSetupWizard::done(int result) {
    if (result == Accepted) {
        const bool finished = m_managerPage->Validate() && (m_mode == Mode::ManagerOnly || StoreOptions()) &&
                              m_managerPage->Register(m_manager);
        if (!finished) return;
    }
    CWizardSheet::done(result);
}

void CSetupWizard::AddOptionPages() {
    if (m_context.edition.SuggestsLongestUserIds() && m_options.useridlen == kMinUserIdLength) {
        m_options.useridlen = kMaxUserIdLength;
    }
    AddPage(new CSetupBasicPage(m_context, m_options));
    if (CBackupOptionsForm::IsOffered(m_context)) return AddPage(new CSetupBackupPage(m_context, m_options));

    m_options.use_autobackup = 0;
    m_options.backup_path = "";
    m_options.use_autologtext = LogTextMode::None;
    m_options.logtext_path = "";
}

bool CSetupWizard::StoreOptions() {
    const ResultCode code = m_context.session.StoreSystemOptions(m_options);
    if (code != kOk) m_context.errors.ShowError(tr("Failed to update system settings."), code);
    return code == kOk;
}

}  // namespace gk::console
