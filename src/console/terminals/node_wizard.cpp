#include "console/terminals/node_wizard.h"

#include <algorithm>

#include "console/shared/link_jobs.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "console/terminals/stored_user_rules.h"
#include "ui/icons.h"

namespace gk::console {

CNodeWizard::CNodeWizard(const Context& context, std::optional<NodeId> waiting, QWidget* parent)
    : CEnrollmentWizard(context, tr("Terminal Enrollment Wizard"), ui::OwnIcon("terminal-standard"), parent),
      m_candidates([this] { return LoadCandidates(); }),
      m_basicPage(new CNodeWizardBasicPage(context)),
      m_userPage(new CNodeWizardUserPage(context, m_candidates)),
      m_savedUserPage(new CNodeWizardSavedUserPage(context, m_candidates)) {
    AddPages({m_basicPage, m_userPage, m_savedUserPage});
    m_basicPage->Reset(waiting);

    connect(m_basicPage, &CNodeWizardBasicPage::Accepted, this, [this](CTerminalModel model) {
        const bool takesFingerprints = model.TakesFingerprints();
        if (std::exchange(m_takesFingerprints, takesFingerprints) != takesFingerprints) m_candidates.Reset();
    });
}

bool CNodeWizard::Validate() {
    // First, as a number of another model forgets the users chosen for the last one.
    if (GetActivePage() == m_basicPage && !m_basicPage->ValidateInput()) return false;
    const std::vector<UserRow> stored = m_savedUserPage->Chosen();
    return stored.empty() || (CheckCapacity(stored) && CheckMasters(stored));
}

bool CNodeWizard::Register() {
    const NodeId node = m_basicPage->Node();
    const auto terminal = m_context.session.Portiva().get_NodeInfo();
    terminal->put_NodeID(node);
    terminal->put_NodeName(m_basicPage->Name().toStdString());
    terminal->put_Description(m_basicPage->Description().toStdString());
    const ResultCode code = terminal->RegisterNodeInfo();
    if (code == kOk) return true;

    m_context.errors.ShowNodeError(tr("Failed to enroll terminal information. (Terminal ID: %1)").arg(node), node,
                                   code);
    m_basicPage->FocusId();
    return false;
}

void CNodeWizard::RunLinkJobs() {
    const NodeId node = m_basicPage->Node();
    NodeRow terminal;
    const bool usable = GetNodeStatus(m_context, node, terminal) == kOk && ui::IsOnLine(terminal.state);

    const auto link = [&](const std::vector<UserRow>& users, LinkKind kind) {
        if (usable) {
            RunJob(AddUsersToNode2(m_context, node, users, kind));
        } else if (!users.empty()) {
            m_context.messages.Warn(tr("You cannot add users to the terminal because it is not in normal state."));
        }
    };
    link(m_userPage->Chosen(), LinkKind::Added);
    link(m_savedUserPage->Chosen(), LinkKind::Saved);
}

void CNodeWizard::Reset() {
    m_basicPage->Reset(std::nullopt);
    m_candidates.Reset();
}

std::optional<std::vector<UserRow>> CNodeWizard::LoadCandidates() const {
    return LoadLinkCandidates(m_context, m_takesFingerprints);
}

bool CNodeWizard::CheckCapacity(const std::vector<UserRow>& stored) {
    NodeRow terminal;
    if (GetNodeStatus(m_context, m_basicPage->Node(), terminal) != kOk) return true;
    return CheckStoredCapacity(m_context, CTerminalModel(terminal.hardwareId), stored.size()) || ShowStored();
}

bool CNodeWizard::CheckMasters(const std::vector<UserRow>& stored) {
    return CheckStoredMasters(m_context, stored) || ShowStored();
}

bool CNodeWizard::ShowStored() {
    SetActivePage(pageIds().back());
    return false;
}

}  // namespace gk::console
