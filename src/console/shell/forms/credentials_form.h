#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "console/shell/forms/card_edit.h"
#include "protocol/auth_type.h"
#include "ui/edits.h"
#include "ui/message_boxes.h"

namespace gk::console {

/// How a user proves who he is: the boxes FP, PW and RF, AND or OR, the enrolment button, the password twice and the
/// card. A factor's fields are enabled while its box is ticked. The owner keeps the fingerprints.
class CCredentialsForm final : public QGroupBox {
    Q_OBJECT

public:
    explicit CCredentialsForm(CardType cardType, QWidget* parent = nullptr);

    /// `AuthType::None` while no box is ticked.
    AuthType Type() const;
    void SetType(AuthType type);

    /// Keeps the password's edits enabled without PW, as a manager needs it to log in. The complaint, if one is given,
    /// replaces the usual one when only this rule asks for the password.
    void SetPasswordRequired(bool required, const QString& complaint = {});

    /// Whether every ticked factor is filled in. If not, the operator has been told and sent to the field. With
    /// `keepsPassword` the user has a stored password that the operator was not shown, and an empty one keeps it.
    [[nodiscard]] bool Validate(ui::CMessageBoxes& messages, bool hasFingerprints, bool keepsPassword = false) const;

    /// The box of `AuthType::Fingerprint`, `Password` or `Card`.
    QCheckBox& Box(AuthType factor) const;
    QPushButton& EnrollButton() const { return *m_enroll; }
    ui::CPasswordEdit& Password() const { return *m_password; }
    ui::CPasswordEdit& Confirmation() const { return *m_confirmation; }
    CCardEdit& Card() const { return *m_card; }

signals:
    /// By the operator, in any field.
    void Edited();

private:
    void LayOut();
    void FollowBoxes();

    QCheckBox* m_fingerprintBox;
    QCheckBox* m_passwordBox;
    QCheckBox* m_cardBox;
    QComboBox* m_combination;
    QPushButton* m_enroll;
    ui::CPasswordEdit* m_password;
    ui::CPasswordEdit* m_confirmation;
    CCardEdit* m_card;
    bool m_passwordRequired = false;
    QString m_missingPasswordText;
};

}  // namespace gk::console
