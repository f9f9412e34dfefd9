#pragma once

#include "console/shared/enrollment_wizard.h"
#include "console/users/user_wizard_basic_page.h"
#include "console/users/user_wizard_node_pages.h"

namespace gk::console {

/// Registers users and gives each his terminals. It closes by itself when the system has no room for another.
class CUserWizard final : public CEnrollmentWizard {
    Q_OBJECT

public:
    CUserWizard(const Context& context, const UserWizardStart& start, QWidget* parent);

signals:
    void UserRegistered(const gk::console::UserRecord& user);

private:
    bool Validate() override;
    bool Register() override;
    void RunLinkJobs() override;
    void Announce() override { emit UserRegistered(m_basicPage->Record()); }
    void Reset() override;

    std::optional<std::vector<NodeRow>> LoadCandidates() const;

    CCandidatePool<NodeRow> m_candidates;
    CUserWizardBasicPage* m_basicPage;
    CUserWizardNodePage* m_nodePage;
    CUserWizardSavedNodePage* m_savedNodePage;
};

}  // namespace gk::console
