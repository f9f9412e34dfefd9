#include "console/groups/group_info_sheet.h"

#include "console/groups/group_info_basic_page.h"
#include "console/groups/group_jobs.h"
#include "console/groups/group_wizard_pages.h"
#include "console/shared/membership_page.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

MembershipSetup<UserRow> Members(const Context& context, std::int32_t group) {
    const UserListQuery members{
        .privilege = UserScopeOf(context), .search = UserSearch::GroupId, .keyword = QString::number(group)};
    return {.title = QObject::tr("User List"),
            .description = QObject::tr("This page shows all users in the group.\nPlease click 'Change' to add or "
                                       "delete user enrollment."),
            .caption = QObject::tr("List of users added"),
            .countCaption = QObject::tr("No: "),
            .layout = GroupUserColumns(context),
            .load = [&context, members] { return CUserListLoader(context).Start(members); },
            .picker = {.title = QObject::tr("Group User Enrollment"),
                       .caption = QObject::tr("List of users can be added"),
                       .candidates = GroupUserColumns(context),
                       .chosen = GroupUserColumns(context),
                       .load = [&context] { return LoadUsersWithoutGroup(context); }},
            .job = [&context,
                    group](const ChangeList<UserRow>& changes) { return ChangeGroupUsers(context, group, changes); }};
}

}  // namespace

CGroupInfoSheet::CGroupInfoSheet(const Context& context, std::int32_t group, QWidget* parent)
    : CTreeSheet(tr("Group Properties (ID: %1)").arg(group), QIcon::fromTheme("system-users"), parent),
      m_basicPage(new CGroupInfoBasicPage(context, group)),
      m_userPage(new CMembershipPage<UserRow>(context, Members(context, group))) {
    AddPage(m_basicPage, {.caption = tr("Basic Information"), .icon = QIcon::fromTheme("system-users")});
    AddPage(m_userPage, {.caption = tr("User List"), .icon = QIcon::fromTheme("user-identity")});
    connect(m_basicPage, &CGroupInfoBasicPage::Saved, this, &CGroupInfoSheet::GroupSaved);
}

bool CGroupInfoSheet::SaveAllPages(SaveReason /*reason*/) {
    if (!ValidatePage(m_basicPage)) return false;
    const bool basicSaved = SavePage(m_basicPage);
    const bool membersSaved = SavePage(m_userPage);
    return basicSaved && membersSaved;
}

}  // namespace gk::console
