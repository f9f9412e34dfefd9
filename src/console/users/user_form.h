#pragma once

#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include "console/shell/context.h"
#include "console/shell/forms/credentials_form.h"
#include "console/users/user_record.h"

namespace gk::console {

/// The fields of one user and the rules among them, for the wizard and for the properties. It reads what it needs
/// from the server and writes nothing.
class CUserForm final : public QWidget {
    Q_OBJECT

public:
    enum class Purpose {
        NewUser,
        StoredUser,  ///< His ID is fixed, and his fingerprints are fetched when they are first needed.
    };

    /// Reads the choices of the combos, and shows the user.
    CUserForm(const Context& context, Purpose purpose, const UserRecord& user);

    /// Starts again with this user. Fingerprints that were enrolled are forgotten.
    void Show(const UserRecord& user);
    /// The dates are cut to whole days.
    UserRecord Record() const;
    /// What the operator has enrolled since `Show`; empty if nothing.
    const std::string& NewFingerprints() const { return m_newFingerprints; }

    /// Whether the record is complete. If not, the operator has been told and sent to the field.
    bool Validate();

    void SetAuthType(AuthType type) { m_credentials->SetType(type); }
    void LockPrivilege() { m_privilege->setEnabled(false); }
    /// The first field that the operator must fill in.
    void FocusFirstField();
    void FocusId();

signals:
    void Edited();
    /// The operator has ticked or cleared the box of a factor.
    void FactorClicked();

private:
    void LayOut();
    void Connect();
    std::int32_t Privilege() const { return m_privilege->currentData().toInt(); }
    void OnPrivilegeChanged();
    /// Enables the factors and the password as the privilege requires.
    void FollowPrivilege();
    /// Disables what the server lets no one but a manager change of this user.
    void LockWhatIsKept();
    void OnExpiryLeft();
    void OnEnrollFingerprint();
    /// The new fingerprints, or else the stored ones, which are none for a new user.
    ResultCode ReadFingerprints(std::string& text) const;
    bool KeepsPassword() const;
    bool HasFingerprints() const;

    const Context& m_context;
    const Purpose m_purpose;
    UserRecord m_shown;
    std::string m_newFingerprints;

    QLineEdit* m_id;
    QLineEdit* m_name;
    QComboBox* m_group;
    QComboBox* m_privilege;
    QComboBox* m_timezone;
    QLineEdit* m_department;
    QLineEdit* m_employeeNo;
    QLineEdit* m_description;
    QDateEdit* m_registered;
    QCheckBox* m_expires;
    QDateEdit* m_expiry;
    CCredentialsForm* m_credentials;
};

}  // namespace gk::console
