#include "console/privileges/priv_wizard.h"

#include "console/privileges/privilege_jobs.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "protocol/access_rights.h"

namespace gk::console {

CPrivWizard::CPrivWizard(const Context& context, QWidget* parent)
    : CEnrollmentWizard(context, tr("Privilege Registration Wizard"), QIcon::fromTheme("lock"), parent),
      m_nodes([&context] { return LoadScopeNodeCandidates(context); }),
      m_users([&context] { return LoadScopeUserCandidates(context); }),
      m_basicPage(new CPrivWizardBasicPage(context)),
      m_nodePage(new CPrivWizardNodePage(m_nodes)),
      m_userPage(new CPrivWizardUserPage(context, m_users)) {
    AddPages({m_basicPage, m_nodePage, m_userPage});
    m_basicPage->Reset();
}

bool CPrivWizard::Register() {
    GKDB_PRIVINFO record;
    m_basicPage->Form().StoreIn(record);
    // The system functions go with the system log, as no box stands for them.
    record.system_function = (record.log_function & static_cast<std::uint32_t>(Right::SystemLog)) != 0 ? 1 : 0;

    const auto privilege = m_context.session.Portiva().get_PrivInfo();
    privilege->put_PrivID(record.privid);
    privilege->put_PrivName(record.privname.View());
    privilege->put_User_Function(record.user_function);
    privilege->put_Group_Function(record.group_function);
    privilege->put_Node_Function(record.node_function);
    privilege->put_System_Function(record.system_function);
    privilege->put_Log_Function(record.log_function);
    const ResultCode code = privilege->RegisterPrivInfo();
    if (code == kOk) return true;

    m_context.errors.ShowNodeError(tr("Failed to enroll privilege information. (privilege ID: %1)").arg(record.privid),
                                   record.privid, code);
    return false;
}

void CPrivWizard::RunLinkJobs() {
    RunJob(AddPrivNodesUsers(m_context, m_basicPage->Form().Privilege(), m_nodePage->Chosen(), m_userPage->Chosen()));
}

void CPrivWizard::Reset() {
    m_basicPage->Reset();
    m_nodes.Reset();
    m_users.Reset();
}

}  // namespace gk::console
