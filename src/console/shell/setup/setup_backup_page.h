#pragma once

#include "console/shell/forms/backup_options_form.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

/// The first-run wizard's page for backups, which it proposes wherever they can be set up. Next writes into `options`.
class CSetupBackupPage final : public ui::CWizardPage {
    Q_OBJECT

public:
    CSetupBackupPage(const Context& context, GKDB_SERVEROPTION& options);

protected:
    bool OnWizardNext() override;

private:
    GKDB_SERVEROPTION& m_options;
    CBackupOptionsForm* m_form;
};

}  // namespace gk::console
