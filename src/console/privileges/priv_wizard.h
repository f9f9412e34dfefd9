#pragma once

#include "console/privileges/priv_wizard_pages.h"
#include "console/shared/enrollment_wizard.h"

namespace gk::console {

/// Registers privileges, one after another, and gives each its terminals and users.
class CPrivWizard final : public CEnrollmentWizard {
    Q_OBJECT

public:
    CPrivWizard(const Context& context, QWidget* parent);

signals:
    void PrivilegeRegistered(std::int32_t privilege);

private:
    bool Validate() override { return m_basicPage->ValidateInput(); }
    bool Register() override;
    void RunLinkJobs() override;
    void Announce() override { emit PrivilegeRegistered(m_basicPage->Form().Privilege()); }
    void Reset() override;

    CCandidatePool<NodeRow> m_nodes;
    CCandidatePool<UserRow> m_users;
    CPrivWizardBasicPage* m_basicPage;
    CPrivWizardNodePage* m_nodePage;
    CPrivWizardUserPage* m_userPage;
};

}  // namespace gk::console
