#pragma once

#include <string>

#include "console/shell/context.h"
#include "console/shell/forms/credentials_form.h"
#include "protocol/option_records.h"
#include "ui/client/hand_over.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

/// The first-run wizard's page for the first manager.
class CSetupManagerPage final : public ui::CWizardPage {
    Q_OBJECT

public:
    /// The page follows `options` each time it comes on show.
    CSetupManagerPage(const Context& context, const GKDB_SERVEROPTION& options);

    /// Both answer false when the operator has been sent back to a field.
    bool Validate();
    bool Register(ui::Credentials& manager);

protected:
    void OnSetActive() override;

private:
    void LayOut();
    void OnEnrollFingerprint();

    const Context& m_context;
    const GKDB_SERVEROPTION& m_options;
    std::string m_fingerprints;
    int m_fingerCount;  ///< The number that they were enrolled for.

    QLineEdit* m_userId;
    QLineEdit* m_name;
    QLineEdit* m_department;
    QLineEdit* m_employeeNo;
    QLineEdit* m_description;
    CCredentialsForm* m_credentials;
};

}  // namespace gk::console
