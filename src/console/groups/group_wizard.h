#pragma once

#include "console/groups/group_info_view.h"
#include "console/groups/group_wizard_pages.h"
#include "console/shared/enrollment_wizard.h"

namespace gk::console {

/// Registers groups, one after another, and puts users into each.
class CGroupWizard final : public CEnrollmentWizard {
    Q_OBJECT

public:
    CGroupWizard(const Context& context, QWidget* parent);

signals:
    void GroupRegistered(const gk::console::GroupRow& group);

private:
    bool Validate() override;
    bool Register() override;
    void RunLinkJobs() override;
    void Announce() override;
    void Reset() override;

    CCandidatePool<UserRow> m_candidates;
    CGroupWizardBasicPage* m_basicPage;
    CGroupWizardUserPage* m_userPage;
};

}  // namespace gk::console
