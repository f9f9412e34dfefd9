#pragma once

#include "console/users/user_form.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

/// How the enrolment of users begins.
struct UserWizardStart {
    int userCount = 0;  ///< The first user of a system must be a manager.
    QString firstId;    ///< Where to look for a free ID; from the lowest when empty.
};

/// The record of a new user.
class CUserWizardBasicPage final : public ui::CWizardPage {
    Q_OBJECT

public:
    CUserWizardBasicPage(const Context& context, const UserWizardStart& start);

    UserRecord Record() const { return m_form->Record(); }
    const std::string& Fingerprints() const { return m_form->NewFingerprints(); }

    /// Whether the user can be registered. If not, the operator has been told.
    bool ValidateInput();
    /// Empties the page, and proposes the next ID after the one that it held.
    void ResetForNextUser();
    void FocusId() { m_form->FocusId(); }

signals:
    /// The user now fits other terminals than those that were offered for him.
    void AuthClassChanged();

protected:
    void OnSetActive() override { m_form->FocusFirstField(); }
    bool OnWizardNext() override;

private:
    UserRecord NewUser(const QString& firstId, std::int32_t privilege) const;
    /// Whether the boxes admit the same terminals as at the last Next.
    bool IsSameAuthClass() const;
    bool HasCardTerminals() const;
    void ConfirmAuthTypeChange();

    const Context& m_context;
    CUserForm* m_form;
    /// `None` until the operator goes on to the terminals.
    AuthType m_typeAtLastNext = AuthType::None;
};

}  // namespace gk::console
