#pragma once

#include "console/users/user_form.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The record of one stored user.
class CUserInfoBasicPage final : public ui::CPropPage {
    Q_OBJECT

public:
    CUserInfoBasicPage(const Context& context, QString userId);

    /// As the page shows him now; only his ID before the page has loaded.
    UserRecord Record() const { return m_form ? m_form->Record() : UserRecord{.id = m_userId}; }

signals:
    /// The server has taken the record.
    void Saved(const gk::console::UserRecord& user);

protected:
    bool Load() override;
    bool Validate() override { return m_form->Validate(); }
    bool Save() override { return SaveUserData(); }

private:
    bool SaveUserData();
    /// A user who is on a card terminal cannot be left with only his fingerprints.
    bool CheckAuthTypeChange(AuthType type);
    /// Reports a code other than `kOk`. %1 in the text is the user.
    bool Succeeded(ResultCode code, const QString& failure) const;

    const Context& m_context;
    const QString m_userId;
    CUserForm* m_form = nullptr;
    bool m_modified = false;
};

}  // namespace gk::console
