#include "console/shell/setup/setup_basic_page.h"

#include <QVBoxLayout>

#include "ui/client/fingerprint_module.h"

namespace gk::console {

CSetupBasicPage::CSetupBasicPage(const Context& context, GKDB_SERVEROPTION& options)
    : CWizardPage(tr("System Settings"), tr("This page configures server settings.")),
      m_context(context),
      m_options(options),
      m_form(new CBasicOptionsForm(context, options, {})) {
    (new QVBoxLayout(this))->addWidget(m_form);
}

bool CSetupBasicPage::OnWizardNext() {
    if (!ConfirmGrowth() || !m_form->Validate()) return false;
    m_form->StoreIn(m_options);
    m_context.fingerprints.SetMaxFingers(m_options.fingercnt);
    return true;
}

bool CSetupBasicPage::ConfirmGrowth() {
    for (QSpinBox* field : {&m_form->FingerCount(), &m_form->UserIdLength()}) {
        if (field->value() == field->minimum()) continue;
        field->setFocus();
        return m_context.messages.Ask(tr("These settings cannot be set back to small value. Do you want to continue?"));
    }
    return true;
}

}  // namespace gk::console
