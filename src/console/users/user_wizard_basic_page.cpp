#include "console/users/user_wizard_basic_page.h"

#include <QVBoxLayout>

#include "console/shell/dates.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/local_settings.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {

CUserWizardBasicPage::CUserWizardBasicPage(const Context& context, const UserWizardStart& start)
    : CWizardPage(tr("Basic Information"),
                  tr("Please enroll user information.\nYou must select authentication type(s) and enroll corresponding "
                     "data. Managers must enroll passwords at all times for Portiva logins.")),
      m_context(context) {
    const bool firstUser = start.userCount == 0 && context.session.IsSuperManager();
    m_form = new CUserForm(context, CUserForm::Purpose::NewUser,
                           NewUser(start.firstId, firstUser ? kAdminPrivilege : kUserPrivilege));
    if (firstUser) m_form->LockPrivilege();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addStretch();
    connect(m_form, &CUserForm::FactorClicked, this, &CUserWizardBasicPage::ConfirmAuthTypeChange);
}

bool CUserWizardBasicPage::ValidateInput() {
    if (!m_form->Validate()) return false;
    const UserRecord user = Record();
    if (IsBeforeNow(user.expireDate, m_context.clock)) {
        m_context.messages.Warn(tr("You cannot add the user to terminals because the user has been expired."));
        return false;
    }

    const ResultCode code = m_context.session.Portiva().get_UserInfo()->GetUserInfo(user.id.toStdString());
    if (code == GKDBSVR_ERR_NODATA_QUERIED) return true;
    if (code == kOk) {
        m_context.messages.Warn(tr("The user already exists. Please enter another user id."));
        FocusId();
    } else {
        m_context.errors.ShowUserError(tr("Failed to check duplicated user id. (User ID: %1)").arg(user.id), code);
    }
    return false;
}

void CUserWizardBasicPage::ResetForNextUser() {
    m_typeAtLastNext = AuthType::None;
    m_form->Show(NewUser(Record().id, kUserPrivilege));
}

bool CUserWizardBasicPage::OnWizardNext() {
    if (!ValidateInput()) return false;
    if (!IsSameAuthClass()) emit AuthClassChanged();
    m_typeAtLastNext = Record().authType;
    return true;
}

UserRecord CUserWizardBasicPage::NewUser(const QString& firstId, std::int32_t privilege) const {
    UserRecord user{.privilege = privilege,
                    .registerDate = m_context.clock.LocalNow(),
                    .expireDate = NeverExpires(),
                    .authType = AuthType::Fingerprint};
    if (m_context.settings.autoUserId) {
        const auto users = m_context.session.Portiva().get_UserInfo();
        const std::string free = users->get_GetValidUserID(firstId.isEmpty() ? "0" : firstId.toStdString());
        if (users->get_ErrorCode() == kOk) user.id = ui::ToQString(free);
    }
    return user;
}

bool CUserWizardBasicPage::IsSameAuthClass() const {
    return m_typeAtLastNext == AuthType::None ||
           HasOtherFactor(m_typeAtLastNext) == HasOtherFactor(Record().authType) || !HasCardTerminals();
}

bool CUserWizardBasicPage::HasCardTerminals() const {
    const auto nodes = m_context.session.Portiva().get_NodeInfo();
    nodes->put_ListType(NodeListType::States);
    nodes->put_SearchType(NodeSearch::CardTerminals);
    return nodes->get_NodeCount() > 0 && nodes->get_ErrorCode() == kOk;
}

void CUserWizardBasicPage::ConfirmAuthTypeChange() {
    if (Record().authType == AuthType::None || IsSameAuthClass()) return;

    if (m_context.messages.Ask(tr("If you change this authorized type, you have to select the terminals list.\n\n"
                                  "Do you want to change user authorized type?"))) {
        m_typeAtLastNext = AuthType::None;  // Nothing is chosen any more that a further change could spoil.
        emit AuthClassChanged();
    } else {
        m_form->SetAuthType(m_typeAtLastNext);
    }
}

}  // namespace gk::console
