#include "console/users/user_info_basic_page.h"

#include <QVBoxLayout>

#include "console/shell/display_texts.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/rights.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

CUserInfoBasicPage::CUserInfoBasicPage(const Context& context, QString userId)
    : CPropPage(tr("Basic Information"), tr("This page shows user information enrolled in server.\n"
                                            "You can change user information and authentication data.")),
      m_context(context),
      m_userId(std::move(userId)) {}

bool CUserInfoBasicPage::Load() {
    const auto user = m_context.session.Portiva().get_UserInfo();
    const ResultCode code = user->GetUserInfo(m_userId.toStdString());
    if (!Succeeded(code, tr("Failed to retrieve user information. (User ID: %1)"))) return false;

    m_form = new CUserForm(m_context, CUserForm::Purpose::StoredUser, UserRecord::From(*user));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_form);
    layout->addStretch();
    m_form->FocusFirstField();
    connect(m_form, &CUserForm::Edited, this, [this] {
        m_modified = true;
        emit Changed();
    });
    return true;
}

bool CUserInfoBasicPage::SaveUserData() {
    if (!CheckPrivilege(m_context, Area::User, Right::Edit)) return false;
    if (!m_modified) return true;
    const UserRecord record = m_form->Record();
    if (!CheckAuthTypeChange(record.authType)) return false;

    const std::string id = m_userId.toStdString();
    const auto user = m_context.session.Portiva().get_UserInfo();
    record.StoreIn(*user);
    if (!Succeeded(user->UpdateUserInfo(id), tr("Failed to update user information. (User ID: %1)"))) return false;
    emit Saved(record);

    const std::string& fingerprints = m_form->NewFingerprints();
    if (HasFactor(record.authType, AuthType::Fingerprint) && !fingerprints.empty()) {
        const ResultCode code = user->UpdateUserFPData(id, fingerprints);
        if (!Succeeded(code, tr("Failed to update user fingerprint data. (User ID: %1)"))) return false;
    }
    m_modified = false;
    return true;
}

bool CUserInfoBasicPage::CheckAuthTypeChange(AuthType type) {
    if (HasOtherFactor(type)) return true;
    // Without the stored type, the change could take from a card terminal a user whom it can no longer let in.
    AuthType stored = AuthType::None;
    if (!Succeeded(GetUserAuthType(m_context, m_userId, stored),
                   tr("Failed to retrieve user information. (User ID: %1)"))) {
        return false;
    }
    if (!HasOtherFactor(stored)) return true;

    const auto nodes = m_context.session.Portiva().get_NodeInfo();
    nodes->put_ListType(NodeListType::LinksWithTimezone);
    nodes->put_SearchType(NodeSearch::UserOnCardTerminals);
    nodes->put_SearchKeyword(m_userId.toStdString());
    const std::int32_t cardTerminals = nodes->get_NodeCount();
    if (nodes->get_ErrorCode() != kOk) {
        m_context.messages.Warn(
            tr("Failed to enroll user information. (User ID: %1)").arg(ShownUserId(m_userId, m_context.edition)));
    } else if (cardTerminals > 0) {
        m_context.messages.Warn(
            tr("Because this uesr is included in RF terminals.\nIf you continue, you can't change user authorized "
               "type. \n\nIf you want to change an authorized type, you have to delete user from RF terminals."));
    } else {
        return true;
    }
    m_form->SetAuthType(stored);
    return false;
}

bool CUserInfoBasicPage::Succeeded(ResultCode code, const QString& failure) const {
    if (code != kOk) m_context.errors.ShowUserError(failure.arg(ShownUserId(m_userId, m_context.edition)), code);
    return code == kOk;
}

}  // namespace gk::console
