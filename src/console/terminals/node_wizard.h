#pragma once

#include <optional>

#include "console/shared/enrollment_wizard.h"
#include "console/terminals/node_wizard_basic_page.h"
#include "console/terminals/node_wizard_user_pages.h"

namespace gk::console {

/// Registers terminals and gives each its users.
class CNodeWizard final : public CEnrollmentWizard {
    Q_OBJECT

public:
    /// `waiting` is a terminal that has connected without being registered, and is to be the first.
    CNodeWizard(const Context& context, std::optional<NodeId> waiting, QWidget* parent);

signals:
    void NodeRegistered(gk::NodeId node);

private:
    bool Validate() override;
    bool Register() override;
    void RunLinkJobs() override;
    void Announce() override { emit NodeRegistered(m_basicPage->Node()); }
    void Reset() override;

    std::optional<std::vector<UserRow>> LoadCandidates() const;
    bool CheckCapacity(const std::vector<UserRow>& stored);
    bool CheckMasters(const std::vector<UserRow>& stored);
    /// Shows the users to store, after the operator has been told what is wrong with them. False.
    bool ShowStored();

    /// Of the terminal that the candidates are for.
    bool m_takesFingerprints = true;
    CCandidatePool<UserRow> m_candidates;
    CNodeWizardBasicPage* m_basicPage;
    CNodeWizardUserPage* m_userPage;
    CNodeWizardSavedUserPage* m_savedUserPage;
};

}  // namespace gk::console
