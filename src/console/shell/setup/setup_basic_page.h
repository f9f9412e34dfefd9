#pragma once

#include "console/shell/forms/basic_options_form.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

/// The first page of the first-run wizard. Next writes into `options`.
class CSetupBasicPage final : public ui::CWizardPage {
    Q_OBJECT

public:
    CSetupBasicPage(const Context& context, GKDB_SERVEROPTION& options);

protected:
    bool OnWizardNext() override;

private:
    bool ConfirmGrowth();

    const Context& m_context;
    GKDB_SERVEROPTION& m_options;
    CBasicOptionsForm* m_form;
};

}  // namespace gk::console
