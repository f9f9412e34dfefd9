#include "console/groups/group_wizard.h"

#include "console/groups/group_jobs.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

CGroupWizard::CGroupWizard(const Context& context, QWidget* parent)
    : CEnrollmentWizard(context, tr("Group Enrollment Wizard"), QIcon::fromTheme("system-users"), parent),
      m_candidates([&context] { return LoadUsersWithoutGroup(context); }),
      m_basicPage(new CGroupWizardBasicPage(context)),
      m_userPage(new CGroupWizardUserPage(context, m_candidates)) {
    AddPages({m_basicPage, m_userPage});
}

bool CGroupWizard::Validate() {
    return GetActivePage() != m_basicPage || m_basicPage->ValidateInput();
}

bool CGroupWizard::Register() {
    const CGroupForm& form = m_basicPage->Form();
    const auto group = m_context.session.Portiva().get_GroupInfo();
    group->put_GroupID(form.Group());
    group->put_GroupName(form.Name().toStdString());
    group->put_Description(form.Description().toStdString());
    const ResultCode code = group->RegisterGroupInfo();
    if (code == kOk) return true;

    m_context.errors.ShowNodeError(tr("Failed to enroll group information. (Group ID: %1)").arg(form.Group()),
                                   form.Group(), code);
    return false;
}

void CGroupWizard::RunLinkJobs() {
    RunJob(SetUsersGroup(m_context, m_basicPage->Form().Group(), m_userPage->Chosen()));
}

void CGroupWizard::Announce() {
    const CGroupForm& form = m_basicPage->Form();
    emit GroupRegistered({.id = form.Group(), .name = form.Name(), .description = form.Description()});
}

void CGroupWizard::Reset() {
    m_basicPage->Form().Clear();
    m_candidates.Reset();
}

}  // namespace gk::console
