#include "console/privileges/priv_wizard_pages.h"

#include <QVBoxLayout>

#include "console/shared/user_columns.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "protocol/privilege_records.h"

namespace gk::console {

CPrivWizardBasicPage::CPrivWizardBasicPage(const Context& context)
    : CWizardPage(tr("Basic Information"),
                  tr("Please register Power User's privileges.\nPower user have only checked privieges.")),
      m_context(context),
      m_form(new CPrivilegeForm(RightsRules::Privilege)) {
    (new QVBoxLayout(this))->addWidget(m_form);
}

void CPrivWizardBasicPage::Reset() {
    m_form->Show({});
    ProposeId();
    m_form->FocusName();
}

bool CPrivWizardBasicPage::ValidateInput() {
    // A number that could not be proposed is asked for again, so nothing is registered without one.
    return (m_form->Privilege() != 0 || ProposeId()) && m_form->Validate(m_context.messages);
}

bool CPrivWizardBasicPage::ProposeId() {
    std::int32_t privilege = 0;
    const ResultCode code = m_context.session.Portiva().get_PrivInfo()->GetValidPrivID(privilege);
    if (code != kOk) {
        m_context.errors.ShowError(tr("Failed to retrieve the next free privilege ID."), code);
        return false;
    }
    GKDB_PRIVINFO shown;
    m_form->StoreIn(shown);
    shown.privid = privilege;
    m_form->Show(shown);
    return true;
}

CPrivWizardNodePage::CPrivWizardNodePage(CCandidatePool<NodeRow>& pool)
    : CChooserPage(tr("Terminal List"),
                   tr("Please select terminals to manage by power user\n You can add or delete terminals form "
                      "privilege properties page."),
                   new CChooser(tr("List of node can be added"), NodeColumns(NodeLayout::ScopeCandidates),
                                NodeColumns(NodeLayout::ScopeCandidates)),
                   pool) {}

namespace {

/// Unlike the terminals' page, the users' page leaves both buttons enabled, whichever list has the keyboard.
CChooser<UserRow>* UserChooser(const Context& context) {
    auto* chooser =
        new CChooser(QObject::tr("List of users can be added"), ScopeUserColumns(context), ScopeUserColumns(context));
    chooser->KeepBothButtons();
    return chooser;
}

}  // namespace

CPrivWizardUserPage::CPrivWizardUserPage(const Context& context, CCandidatePool<UserRow>& pool)
    : CChooserPage(tr("User List"),
                   tr("Please select users to manage by power user\n You can add or delete users form privilege "
                      "properties page."),
                   UserChooser(context), pool),
      m_users(pool) {}

void CPrivWizardUserPage::OnSetActive() {
    m_users.Reset();
    CChooserPage::OnSetActive();
}

std::optional<std::vector<NodeRow>> LoadScopeNodeCandidates(const Context& context) {
    return LoadNodeList(context, NodeLayout::ScopeCandidates);
}

std::optional<std::vector<UserRow>> LoadScopeUserCandidates(const Context& context) {
    const CServerSession& session = context.session;
    if (session.IsSuperManager()) return CUserListLoader(context).Start({.search = UserSearch::Ordinary});

    // His scope may hold operators too, whom only a manager hands on.
    auto users =
        CUserListLoader(context).Start({.privilege = session.LoginPrivilegeId(), .search = UserSearch::InScope});
    if (users) std::erase_if(*users, [](const UserRow& user) { return IsOperatorPrivilege(user.privilege); });
    return users;
}

ui::TableLayout<UserRow> ScopeUserColumns(const Context& context) {
    // The scope's list names its users and their privileges, not their expiry dates.
    return {.id = &UserRow::id, .columns = {UserIdColumn(context, UserPicture::Privilege), UserNameColumn()}};
}

}  // namespace gk::console
