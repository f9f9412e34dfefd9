#include "console/shell/forms/credentials_form.h"

#include <algorithm>

#include <QFormLayout>
#include <QLabel>

#include "console/shell/forms/fields.h"
#include "console/shell/forms/user_limits.h"
#include "ui/forms.h"
#include "ui/icons.h"

namespace gk::console {
namespace {

constexpr AuthType kFactors[] = {AuthType::Fingerprint, AuthType::Password, AuthType::Card};
constexpr int kEitherFactor = 128;

// The places in the combination list.
constexpr int kAnd = 0;
constexpr int kOr = 1;

}  // namespace

CCredentialsForm::CCredentialsForm(CardType cardType, QWidget* parent)
    : QGroupBox(tr("*Authentication Type"), parent),
      m_fingerprintBox(new QCheckBox(tr("FP"))),
      m_passwordBox(new QCheckBox(tr("PW"))),
      m_cardBox(new QCheckBox(tr("RF"))),
      m_combination(new QComboBox),
      m_enroll(new QPushButton(ui::OwnIcon("fingerprint"), tr("Enroll Fingerprint"))),
      m_password(new ui::CPasswordEdit),
      m_confirmation(new ui::CPasswordEdit),
      m_card(new CCardEdit(cardType)) {
    m_combination->setObjectName("combination");
    m_combination->addItems({tr("AND"), tr("OR")});
    ui::PressOnlyWhenFocused(*m_enroll);
    LayOut();
    FollowBoxes();

    const auto follow = [this](const QCheckBox* box, QWidget* field) {
        connect(box, &QCheckBox::toggled, this, &CCredentialsForm::FollowBoxes);
        connect(box, &QCheckBox::clicked, this, [this, field](bool ticked) {
            if (ticked) field->setFocus();
            emit Edited();
        });
    };
    follow(m_fingerprintBox, m_enroll);
    follow(m_passwordBox, m_password);
    follow(m_cardBox, m_card);
    connect(m_combination, &QComboBox::activated, this, &CCredentialsForm::Edited);
    connect(m_password, &QLineEdit::textEdited, this, &CCredentialsForm::Edited);
    connect(m_confirmation, &QLineEdit::textEdited, this, &CCredentialsForm::Edited);
    connect(m_card, &CCardEdit::Edited, this, &CCredentialsForm::Edited);
}

AuthType CCredentialsForm::Type() const {
    int type = m_combination->currentIndex() == kOr ? kEitherFactor : 0;
    for (const AuthType factor : kFactors) {
        if (Box(factor).isChecked()) type |= static_cast<int>(factor);
    }
    return static_cast<AuthType>(type);
}

void CCredentialsForm::SetType(AuthType type) {
    for (const AuthType factor : kFactors) {
        Box(factor).setChecked((static_cast<int>(type) & static_cast<int>(factor)) != 0);
    }
    m_combination->setCurrentIndex((static_cast<int>(type) & kEitherFactor) != 0 ? kOr : kAnd);
    FollowBoxes();
}

void CCredentialsForm::SetPasswordRequired(bool required, const QString& complaint) {
    m_missingPasswordText = complaint;
    m_passwordRequired = required;
    const auto setLabel = [&](QWidget* field, const QString& text) {
        auto* const label = static_cast<QLabel*>(static_cast<QFormLayout*>(layout())->labelForField(field));
        label->setText(required ? '*' + text : text);
    };
    setLabel(m_password, tr("Password: "));
    setLabel(m_confirmation, tr("Confirm password: "));
    FollowBoxes();
}

QCheckBox& CCredentialsForm::Box(AuthType factor) const {
    if (factor == AuthType::Fingerprint) return *m_fingerprintBox;
    return factor == AuthType::Password ? *m_passwordBox : *m_cardBox;
}

bool CCredentialsForm::Validate(ui::CMessageBoxes& messages, bool hasFingerprints, bool keepsPassword) const {
    const auto refuse = [&](const QString& text, QWidget* field) { return RefuseInput(messages, text, *field); };
    const bool kept = keepsPassword && m_password->text().isEmpty();
    const bool shortPassword = !kept && m_password->text().size() < kMinPasswordLength;

    if (Type() == AuthType::None) return refuse(tr("Please select authentication type(s)."), m_fingerprintBox);
    if (m_fingerprintBox->isChecked() && !hasFingerprints) return refuse(tr("Please enroll fingerprints."), m_enroll);
    if (m_password->text() != m_confirmation->text()) return refuse(tr("Passwords not matched."), m_password);
    if (shortPassword && (m_passwordBox->isChecked() || m_passwordRequired)) {
        return refuse(m_passwordBox->isChecked() || m_missingPasswordText.isEmpty()
                          ? tr("Please enroll passwords. (more than a number of four ciphers)")
                          : m_missingPasswordText,
                      m_password);
    }
    return !m_cardBox->isChecked() || m_card->IsComplete() || refuse(tr("Please enroll RF card no."), m_card);
}

void CCredentialsForm::LayOut() {
    auto* form = new QFormLayout(this);
    auto* boxes = new QHBoxLayout;
    form->addRow(boxes);
    for (const AuthType factor : kFactors) {
        boxes->addWidget(&Box(factor));
    }
    boxes->addStretch();
    boxes->addWidget(m_combination);
    form->addRow(tr("Fingerprint: "), m_enroll);
    form->addRow(tr("Password: "), m_password);
    form->addRow(tr("Confirm password: "), m_confirmation);
    form->addRow(tr("RF card no: "), m_card);
}

void CCredentialsForm::FollowBoxes() {
    const bool pair = std::ranges::count_if(kFactors, [this](AuthType factor) { return Box(factor).isChecked(); }) == 2;
    m_combination->setEnabled(pair);
    if (!pair) m_combination->setCurrentIndex(kAnd);

    m_enroll->setEnabled(m_fingerprintBox->isChecked());
    m_password->setEnabled(m_passwordRequired || m_passwordBox->isChecked());
    m_confirmation->setEnabled(m_passwordRequired || m_passwordBox->isChecked());
    m_card->setEnabled(m_cardBox->isChecked());
}

}  // namespace gk::console
