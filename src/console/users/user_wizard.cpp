#include "console/users/user_wizard.h"

#include <algorithm>

#include "console/shared/link_jobs.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "platform/clock.h"
#include "ui/icons.h"

namespace gk::console {

CUserWizard::CUserWizard(const Context& context, const UserWizardStart& start, QWidget* parent)
    : CEnrollmentWizard(context, tr("User Enrollment Wizard"), ui::OwnIcon("user"), parent),
      m_candidates([this] { return LoadCandidates(); }),
      m_basicPage(new CUserWizardBasicPage(context, start)),
      m_nodePage(new CUserWizardNodePage(m_candidates)),
      m_savedNodePage(new CUserWizardSavedNodePage(m_candidates)) {
    AddPages({m_basicPage, m_nodePage, m_savedNodePage});
    connect(m_basicPage, &CUserWizardBasicPage::AuthClassChanged, this, [this] { m_candidates.Reset(); });
}

bool CUserWizard::Validate() {
    if (GetActivePage() == m_basicPage && !m_basicPage->ValidateInput()) return false;
    if (std::ranges::none_of(m_savedNodePage->Chosen(), &NodeRow::master)) return true;

    const UserRecord user = m_basicPage->Record();
    return CheckMayBeMaster(m_context, user.privilege, user.registerDate > m_context.clock.LocalNow());
}

bool CUserWizard::Register() {
    const UserRecord record = m_basicPage->Record();
    const auto user = m_context.session.Portiva().get_UserInfo();
    record.StoreIn(*user);
    if (!m_basicPage->Fingerprints().empty()) user->put_FIR(m_basicPage->Fingerprints());

    const ResultCode code = user->RegisterUserInfo();
    if (code == GKSERVER_ERROR_MAXSERVERUSER) {
        m_context.errors.ShowError(tr("User enrollment is not completed. Total number of users exceeds the maximum "
                                      "user count for the system."),
                                   code);
        reject();
    } else if (code != kOk) {
        m_context.errors.ShowUserError(tr("Failed to enroll user information. (User ID: %1)").arg(record.id), code);
        m_basicPage->FocusId();
    }
    return code == kOk;
}

void CUserWizard::RunLinkJobs() {
    const QString user = m_basicPage->Record().id;
    RunJob(AddUserToNodes2(m_context, user, m_savedNodePage->Chosen(), LinkKind::Saved));
    RunJob(AddUserToNodes2(m_context, user, m_nodePage->Chosen(), LinkKind::Added));
}

void CUserWizard::Reset() {
    m_basicPage->ResetForNextUser();
    m_candidates.Reset();
}

std::optional<std::vector<NodeRow>> CUserWizard::LoadCandidates() const {
    const bool anyTerminal = HasOtherFactor(m_basicPage->Record().authType);
    return LoadNodeList(m_context, anyTerminal ? NodeLayout::Candidates : NodeLayout::FingerprintCandidates);
}

}  // namespace gk::console
