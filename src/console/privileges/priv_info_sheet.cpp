#include "console/privileges/priv_info_sheet.h"

#include "console/privileges/priv_info_basic_page.h"
#include "console/privileges/priv_wizard_pages.h"
#include "console/privileges/privilege_jobs.h"
#include "console/shared/membership_page.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

MembershipSetup<NodeRow> ScopeNodes(const Context& context, std::int32_t privilege) {
    const NodeListRequest members{.query = {.search = NodeSearch::InScopeOf, .keyword = QString::number(privilege)}};
    return {.title = QObject::tr("Terminal List"),
            .description = QObject::tr("This page shows terminals in which is managed by power user. \nPlease click "
                                       "'Change' to add or delete terminals.\n"),
            .caption = QObject::tr("List of terminals managed"),
            .layout = NodeColumns(NodeLayout::Listed),
            .load = [&context, members] { return LoadNodeList(context, NodeLayout::Listed, members); },
            .picker = {.title = QObject::tr("Managed Terminal Enrollment"),
                       .caption = QObject::tr("List of terminals can be managed"),
                       .candidates = NodeColumns(NodeLayout::ScopeCandidates),
                       .chosen = NodeColumns(NodeLayout::Listed),
                       .load = [&context] { return LoadScopeNodeCandidates(context); }},
            .job = [&context, privilege](
                       const ChangeList<NodeRow>& changes) { return ChangePrivNodes(context, privilege, changes); }};
}

MembershipSetup<UserRow> ScopeUsers(const Context& context, std::int32_t privilege) {
    const UserListQuery members{.search = UserSearch::InScopeOf, .keyword = QString::number(privilege)};
    ui::TableLayout<UserRow> columns = ScopeUserColumns(context);
    columns.columns.push_back({.title = QObject::tr("Group ID"), .width = 80, .number = &UserRow::groupId});
    return {.title = QObject::tr("User List"),
            .description = QObject::tr("This page shows users in which is managed by power user. \nPlease click "
                                       "'Change' to add or delete users.\n"),
            .caption = QObject::tr("List of users managed"),
            .layout = columns,
            .load = [&context, members] { return CUserListLoader(context).Start(members); },
            .picker = {.title = QObject::tr("Managed User Enrollment"),
                       .caption = QObject::tr("List of users can be managed"),
                       .candidates = columns,
                       .chosen = columns,
                       .load = [&context] { return LoadScopeUserCandidates(context); }},
            .job = [&context, privilege](
                       const ChangeList<UserRow>& changes) { return ChangePrivUsers(context, privilege, changes); }};
}

}  // namespace

CPrivInfoSheet::CPrivInfoSheet(const Context& context, std::int32_t privilege, QWidget* parent)
    : CTreeSheet(tr("Privilege Information (ID: %1)").arg(privilege), QIcon::fromTheme("lock"), parent),
      m_basicPage(new CPrivInfoBasicPage(context, privilege)),
      m_nodePage(new CMembershipPage<NodeRow>(context, ScopeNodes(context, privilege))),
      m_userPage(new CMembershipPage<UserRow>(context, ScopeUsers(context, privilege))) {
    AddPage(m_basicPage, {.caption = tr("Basic Information"), .icon = QIcon::fromTheme("lock")});
    AddPage(m_nodePage, {.caption = tr("Terminal List"), .icon = QIcon::fromTheme("network-server")});
    AddPage(m_userPage, {.caption = tr("User List"), .icon = QIcon::fromTheme("user-identity")});
    connect(m_basicPage, &CPrivInfoBasicPage::Saved, this, &CPrivInfoSheet::PrivilegeSaved);
}

bool CPrivInfoSheet::SaveAllPages(SaveReason reason) {
    if (!ValidatePage(m_basicPage)) return false;
    const bool savesEveryPage = reason == SaveReason::Ok;
    const bool basicSaved = SavePage(m_basicPage);
    const bool sendsNodes = savesEveryPage || basicSaved;
    const bool nodesSaved = sendsNodes && SavePage(m_nodePage);
    const bool usersSaved = (savesEveryPage || !sendsNodes || nodesSaved) && SavePage(m_userPage);
    return basicSaved && nodesSaved && usersSaved;
}

}  // namespace gk::console
