#include "console/shell/setup/setup_manager_page.h"

#include <utility>

#include <QFormLayout>

#include "console/shell/dates.h"
#include "console/shell/forms/fields.h"
#include "console/shell/forms/user_limits.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/client/display_texts.h"
#include "ui/client/fingerprint_module.h"
#include "ui/forms.h"

namespace gk::console {

CSetupManagerPage::CSetupManagerPage(const Context& context, const GKDB_SERVEROPTION& options)
    : CWizardPage(tr("Manager Enrollment"), tr("You must enroll a manager first to start this program.")),
      m_context(context),
      m_options(options),
      m_fingerCount(options.fingercnt),
      m_userId(new ui::CFilteredEdit(ui::Characters::Digits)),
      m_name(new ui::CFilteredEdit(ui::Characters::Any, kMaxUserNameLength)),
      m_department(new ui::CFilteredEdit(ui::Characters::Any, kMaxDepartmentLength)),
      m_employeeNo(new ui::CFilteredEdit(ui::Characters::Any, kMaxEmployeeNoLength)),
      m_description(new ui::CFilteredEdit(ui::Characters::Any, kMaxUserDescriptionLength)),
      m_credentials(new CCredentialsForm(static_cast<CardType>(options.userf))) {
    LayOut();
    m_credentials->SetPasswordRequired(true);
    connect(&m_credentials->EnrollButton(), &QPushButton::clicked, this, &CSetupManagerPage::OnEnrollFingerprint);
}

bool CSetupManagerPage::Validate() {
    ui::CMessageBoxes& messages = m_context.messages;
    if (m_userId->text().size() != m_options.useridlen) {
        return RefuseInput(messages, tr("Please enter user id. (%1 digits)").arg(m_options.useridlen), *m_userId);
    }
    if (m_name->text().isEmpty()) return RefuseInput(messages, tr("Please enter user name."), *m_name);
    return m_credentials->Validate(messages, !m_fingerprints.empty());
}

bool CSetupManagerPage::Register(ui::Credentials& manager) {
    manager.userId = m_userId->text().toStdString();
    manager.secret = m_credentials->Password().text().toStdString();

    const auto user = m_context.session.Portiva().get_UserInfo();
    user->put_UserID(manager.userId);
    user->put_UserName(m_name->text().toStdString());
    user->put_EmployeeNo(m_employeeNo->text().toStdString());
    user->put_Department(m_department->text().toStdString());
    user->put_Description(m_description->text().toStdString());
    user->put_ExpireDate(NeverExpires());
    user->put_RegistDate(m_context.clock.LocalNow().StartOfDay());
    user->put_Privilege(kAdminPrivilege);
    user->put_AuthType(m_credentials->Type());
    user->put_Password(manager.secret);
    user->put_RFCardID(static_cast<std::int32_t>(m_credentials->Card().Card()));
    if (!m_fingerprints.empty()) user->put_FIR(m_fingerprints);

    if (const ResultCode code = user->RegisterUserInfo(); code != kOk) {
        m_context.errors.ShowUserError(tr("Failed to enroll user information. (User ID: %1)").arg(m_userId->text()),
                                       code);
        ui::FocusAndSelect(*m_userId);
        return false;
    }
    m_credentials->Password().Wipe();
    m_credentials->Confirmation().Wipe();
    return true;
}

void CSetupManagerPage::OnSetActive() {
    if (m_userId->maxLength() != m_options.useridlen) m_userId->clear();
    m_userId->setMaxLength(m_options.useridlen);
    if (std::exchange(m_fingerCount, m_options.fingercnt) != m_options.fingercnt) m_fingerprints.clear();
    m_credentials->Card().SetCardType(static_cast<CardType>(m_options.userf));
    ui::FocusAndSelect(*m_userId);
}

void CSetupManagerPage::LayOut() {
    auto* privilege = new QComboBox;
    privilege->addItem(ui::GetPrivilegeText(kAdminPrivilege));

    auto* person = new QGroupBox(tr("Basic Information"));
    auto* form = new QFormLayout(person);
    form->addRow(tr("*User ID: "), m_userId);
    form->addRow(tr("*User name: "), m_name);
    form->addRow(tr("Privilege: "), privilege);
    form->addRow(tr("Department: "), m_department);
    form->addRow(tr("Social ID/Empl no: "), m_employeeNo);
    form->addRow(tr("Description: "), m_description);

    auto* grid = new QGridLayout(this);
    grid->addWidget(person, 0, 0);
    grid->addWidget(m_credentials, 0, 1);
    grid->addWidget(new QLabel(tr("All managers must input passwords.") + '\n' + ui::CPasswordEdit::Rule()), 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void CSetupManagerPage::OnEnrollFingerprint() {
    m_context.fingerprints.EnrollFingerprint(m_context.session.Portiva(), m_userId->text().toStdString(),
                                             m_fingerprints, this);
}

}  // namespace gk::console
