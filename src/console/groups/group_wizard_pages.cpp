#include "console/groups/group_wizard_pages.h"

#include <QVBoxLayout>

#include "console/groups/group_jobs.h"
#include "console/shared/user_columns.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

CGroupWizardBasicPage::CGroupWizardBasicPage(const Context& context)
    : CWizardPage(tr("Basic Information"),
                  tr("Please enroll group information.\nA group can include several users and provide faster and "
                     "more convenient fingerprint authentication.")),
      m_context(context),
      m_form(new CGroupForm) {
    (new QVBoxLayout(this))->addWidget(m_form);
}

bool CGroupWizardBasicPage::ValidateInput() {
    if (!m_form->Validate(m_context.messages)) return false;

    const std::int32_t group = m_form->Group();
    const ResultCode code = m_context.session.Portiva().get_GroupInfo()->GetGroupInfo(group);
    if (code == GKDBSVR_ERR_NODATA_QUERIED) return true;
    if (code == kOk) {
        m_context.messages.Warn(tr("The group already exists. Please enter another group id."));
    } else {
        m_context.errors.ShowNodeError(tr("Failed to check duplicated group id. (Group ID: %1)").arg(group), group,
                                       code);
    }
    m_form->FocusId();
    return false;
}

CGroupWizardUserPage::CGroupWizardUserPage(const Context& context, CCandidatePool<UserRow>& pool)
    : CChooserPage(tr("User List"),
                   tr("Please select users to include in the group.\nThe group matching from terminals will search "
                      "the group users only."),
                   new CChooser(tr("List of users can be added"), GroupUserColumns(context), GroupUserColumns(context)),
                   pool) {}

std::optional<std::vector<UserRow>> LoadUsersWithoutGroup(const Context& context) {
    return CUserListLoader(context).Start(
        {.privilege = UserScopeOf(context), .search = UserSearch::GroupId, .keyword = QString::number(kNoGroup)});
}

ui::TableLayout<UserRow> GroupUserColumns(const Context& context) {
    return {.id = &UserRow::id, .columns = {UserIdColumn(context), UserNameColumn()}};
}

}  // namespace gk::console
