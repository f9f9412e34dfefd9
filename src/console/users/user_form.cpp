#include "console/users/user_form.h"

#include <QFormLayout>

#include "console/shell/dates.h"
#include "console/shell/display_texts.h"
#include "console/shell/forms/fields.h"
#include "console/shell/forms/user_limits.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "console/users/user_choices.h"
#include "protocol/privilege_records.h"
#include "ui/client/fingerprint_module.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr int kNameCharacters = 30;

}  // namespace

CUserForm::CUserForm(const Context& context, Purpose purpose, const UserRecord& user)
    : m_context(context),
      m_purpose(purpose),
      m_id(new ui::CFilteredEdit(ui::Characters::Digits, context.session.UserIdLength())),
      m_name(new CNameEdit(kMaxUserNameLength)),
      m_group(new QComboBox),
      m_privilege(new QComboBox),
      m_timezone(new QComboBox),
      m_department(new CNameEdit(kMaxDepartmentLength)),
      m_employeeNo(new CNameEdit(kMaxEmployeeNoLength)),
      m_description(new CNameEdit(kMaxUserDescriptionLength)),
      m_registered(MakeDateEdit("registered", context.edition)),
      m_expires(new QCheckBox(purpose == Purpose::NewUser ? tr("Expires: ") : tr("Expire"))),
      m_expiry(MakeDateEdit("expiry", context.edition)),
      m_credentials(new CCredentialsForm(context.session.CardTypeInUse())) {
    LayOut();
    FillPrivilegeCombo(context, *m_privilege, user.privilege);
    FillGroupCombo(context, *m_group, user.groupId);
    FillTimezoneCombo(context, *m_timezone, user.timezoneCode);
    Show(user);
    Connect();
}

void CUserForm::Show(const UserRecord& user) {
    m_shown = user;
    m_newFingerprints.clear();

    m_id->setText(m_purpose == Purpose::NewUser ? user.id : ShownUserId(user.id, m_context.edition));
    m_name->setText(user.name);
    m_group->setCurrentIndex(std::max(m_group->findData(user.groupId), 0));
    SelectNumber(*m_privilege, user.privilege);
    SelectNumber(*m_timezone, user.timezoneCode);
    m_department->setText(user.department);
    m_employeeNo->setText(user.employeeNo);
    m_description->setText(user.description);

    const bool expires = EverExpires(user.expireDate);
    m_registered->setDate(ui::ToQDate(user.registerDate));
    m_expires->setChecked(expires);
    m_expiry->setEnabled(expires);
    m_expiry->setDate(ui::ToQDate(expires ? user.expireDate : m_context.clock.LocalNow()));

    m_credentials->SetType(user.authType);
    m_credentials->Password().setText(user.password);
    m_credentials->Confirmation().setText(user.password);
    if (m_purpose == Purpose::NewUser) {
        m_credentials->Card().Clear();
    } else {
        m_credentials->Card().SetCard(user.card);
    }
    FollowPrivilege();
    LockWhatIsKept();
}

UserRecord CUserForm::Record() const {
    return {.id = m_purpose == Purpose::NewUser ? m_id->text() : m_shown.id,
            .name = m_name->text(),
            .groupId = m_group->currentData().toInt(),
            .privilege = Privilege(),
            .timezoneCode = m_timezone->currentData().toInt(),
            .department = m_department->text(),
            .employeeNo = m_employeeNo->text(),
            .description = m_description->text(),
            .registerDate = m_shown.registerDate.StartOfDay(),
            .expireDate = m_expires->isChecked() ? EndOfDay(StartOf(m_expiry->date())) : NeverExpires(),
            .authType = m_credentials->Type(),
            .password = m_credentials->Password().text(),
            .card = m_credentials->Card().Card()};
}

bool CUserForm::Validate() {
    ui::CMessageBoxes& messages = m_context.messages;
    const int idLength = m_context.session.UserIdLength();
    if (m_purpose == Purpose::NewUser && m_id->text().size() != idLength) {
        return RefuseInput(messages, tr("Please enter user id. (%1 digits)").arg(idLength), *m_id);
    }
    if (m_name->text().isEmpty()) return RefuseInput(messages, tr("Please enter user name."), *m_name);
    return m_credentials->Validate(messages, HasFingerprints(), KeepsPassword());
}

void CUserForm::FocusFirstField() {
    (m_id->text().isEmpty() ? m_id : m_name)->setFocus();
}

void CUserForm::FocusId() {
    ui::FocusAndSelect(*m_id);
}

void CUserForm::LayOut() {
    const bool isNew = m_purpose == Purpose::NewUser;
    m_id->setReadOnly(!isNew);
    m_id->setFocusPolicy(isNew ? Qt::StrongFocus : Qt::NoFocus);
    m_name->setMinimumWidth(fontMetrics().averageCharWidth() * kNameCharacters);
    m_registered->setEnabled(false);
    m_credentials->setTitle(tr("*Authentication type"));

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins({});
    auto* person = new QGroupBox(tr("Basic Information"));
    columns->addWidget(person, 1);

    auto* form = new QFormLayout(person);
    form->addRow(tr("*User ID: "), m_id);
    form->addRow(tr("*User name: "), m_name);
    form->addRow(tr("Group: "), m_group);
    form->addRow(tr("Privilege: "), m_privilege);
    form->addRow(tr("Timezone code:"), m_timezone);
    form->addRow(tr("Department: "), m_department);
    form->addRow(isNew ? tr("Social ID/Empl No: ") : tr("Social ID/Empl no: "), m_employeeNo);
    form->addRow(tr("Description: "), m_description);
    form->addRow(isNew ? tr("Registered on: ") : tr("Register/"), m_registered);
    form->addRow(m_expires, m_expiry);
    columns->addWidget(m_credentials, 1);
}

void CUserForm::Connect() {
    for (const QLineEdit* edit : {m_name, m_department, m_employeeNo, m_description}) {
        connect(edit, &QLineEdit::textEdited, this, &CUserForm::Edited);
    }
    for (const QComboBox* combo : {m_group, m_privilege, m_timezone}) {
        connect(combo, &QComboBox::activated, this, &CUserForm::Edited);
    }
    connect(m_privilege, &QComboBox::activated, this, &CUserForm::OnPrivilegeChanged);
    connect(m_expires, &QCheckBox::toggled, m_expiry, &QWidget::setEnabled);
    connect(m_expires, &QCheckBox::clicked, this, &CUserForm::Edited);
    connect(m_expiry, &QDateEdit::dateChanged, this, &CUserForm::Edited);
    if (m_purpose == Purpose::NewUser) connect(m_expiry, &QDateEdit::editingFinished, this, &CUserForm::OnExpiryLeft);

    connect(m_credentials, &CCredentialsForm::Edited, this, &CUserForm::Edited);
    connect(&m_credentials->EnrollButton(), &QPushButton::clicked, this, &CUserForm::OnEnrollFingerprint);
    for (const AuthType factor : {AuthType::Fingerprint, AuthType::Password, AuthType::Card}) {
        connect(&m_credentials->Box(factor), &QCheckBox::clicked, this, &CUserForm::FactorClicked);
    }
}

void CUserForm::OnPrivilegeChanged() {
    // Where visitors are restricted, a stored user neither becomes one nor stops being one.
    const bool wasVisitor = m_shown.privilege == kGuestPrivilege;
    if (m_purpose == Purpose::StoredUser && m_context.edition.RestrictsVisitors() &&
        wasVisitor != (Privilege() == kGuestPrivilege)) {
        m_context.messages.Warn(wasVisitor ? tr("You can't change about privilege")
                                           : tr("you can't modify to visitor."));
        SelectNumber(*m_privilege, wasVisitor ? kGuestPrivilege : kUserPrivilege);
    }
    FollowPrivilege();
}

void CUserForm::FollowPrivilege() {
    const bool passwordOnly = m_context.edition.RestrictsVisitors() && Privilege() == kGuestPrivilege;
    if (passwordOnly) m_credentials->SetType(AuthType::Password);
    m_credentials->Box(AuthType::Fingerprint).setEnabled(!passwordOnly);
    m_credentials->Box(AuthType::Card).setEnabled(!passwordOnly);
    m_credentials->SetPasswordRequired(m_context.session.IsSuperManager() && Privilege() == kAdminPrivilege,
                                       tr("Managers must enroll passwords.(more than a number of four ciphers)"));
}

void CUserForm::LockWhatIsKept() {
    // Whoever moves an operator's validity decides when he may log in, and whoever changes his factors may pass as
    // him: the server takes either from none but the managers, and his validity not even from himself.
    const bool kept = m_purpose == Purpose::StoredUser && IsOperatorPrivilege(m_shown.privilege) &&
                      !m_context.session.IsSuperManager();
    m_expires->setEnabled(!kept);
    m_expiry->setEnabled(!kept && m_expires->isChecked());
    m_credentials->setEnabled(m_purpose == Purpose::NewUser ||
                              m_context.session.MayChangeFactorsOf(m_shown.id, m_shown.privilege));
}

void CUserForm::OnExpiryLeft() {
    const QDate today = ui::ToQDate(m_context.clock.LocalNow());
    if (m_expiry->date() >= today) return;
    // First, because the box takes the keyboard away and so brings us here again.
    m_expiry->setDate(today);
    m_context.messages.Warn(tr("Expire date have to be set after Register date."));
}

void CUserForm::OnEnrollFingerprint() {
    const QString id = Record().id;
    std::string present;
    if (const ResultCode code = ReadFingerprints(present); code != kOk) {
        m_context.errors.ShowUserError(
            tr("Failed to retrieve user fingerprint data. (User ID: %1)").arg(ShownUserId(id, m_context.edition)),
            code);
        return;
    }

    std::string text = present;
    m_context.fingerprints.EnrollFingerprint(m_context.session.Portiva(), id.toStdString(), text, this);
    if (text == present) return;
    m_newFingerprints = std::move(text);
    emit Edited();
}

ResultCode CUserForm::ReadFingerprints(std::string& text) const {
    text = m_newFingerprints;
    if (!text.empty() || m_purpose == Purpose::NewUser) return kOk;

    const auto user = m_context.session.Portiva().get_UserInfo();
    const ResultCode code = user->GetUserFPData(m_shown.id.toStdString());
    if (code == kOk) text = user->get_FIR();
    return code;
}

bool CUserForm::KeepsPassword() const {
    // The server shows an operator's password to none but the managers and himself. What it is sent for him instead
    // must stay empty: it then keeps the stored one.
    return m_purpose == Purpose::StoredUser && IsOperatorPrivilege(m_shown.privilege) &&
           HasFactor(m_shown.authType, AuthType::Password) && m_shown.password.isEmpty() &&
           !m_context.session.IsSuperManager();
}

bool CUserForm::HasFingerprints() const {
    if (!HasFactor(m_credentials->Type(), AuthType::Fingerprint)) return false;
    if (m_purpose == Purpose::StoredUser && HasFactor(m_shown.authType, AuthType::Fingerprint)) return true;
    std::string text;
    return ReadFingerprints(text) == kOk && !text.empty();
}

}  // namespace gk::console
