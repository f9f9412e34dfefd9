#include "ui/client/login_dlg.h"

#include <algorithm>
#include <utility>

#include <QFormLayout>
#include <QPushButton>

#include "ui/application.h"
#include "ui/banner.h"
#include "ui/client/server_settings_dlg.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::ui {
namespace {

/// Connecting blocks the window, which should have been drawn by then.
constexpr Duration kTimeToAppear{50};
constexpr int kStatusCharacters = 54;
const char* const kLongestAddress = "255.255.255.255";

}  // namespace

LoginProfile LoginProfile::ForConsole(const std::function<void(const QString&, ResultCode)>& showError) {
    return {
        .reconnectQuestion =
            CLoginDlg::tr("Server connection has an error to send a message to server.\n\nDo you want to reconnect?"),
        .reportRefusal = [showError](ResultCode code) { showError(CLoginDlg::tr("Error unknown"), code); },
        .reportWrongVersion =
            [showError](ResultCode code) { showError(CLoginDlg::tr("Version is not matched . "), code); },
    };
}

CLoginDlg::CLoginDlg(CClientSession& session, CFingerprintModule& fingerprints, LoginProfile profile, QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_fingerprints(fingerprints),
      m_profile(std::move(profile)),
      m_status(MakePlainLabel()),
      m_userId(new CFilteredEdit(Characters::Digits)),
      m_password(new CPasswordEdit),
      m_buttons(MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel)),
      m_settingsButton(m_buttons->addButton(tr("&Settings..."), QDialogButtonBox::ResetRole)) {
    setWindowTitle(tr("Login"));
    LayOut();
    if (session.Connection().saveUserId) m_userId->setText(ToQString(session.Connection().userId));

    connect(m_settingsButton, &QPushButton::clicked, this, &CLoginDlg::OnSettings);
    m_connecting.setSingleShot(true);
    m_connecting.callOnTimeout(this, &CLoginDlg::Connect);
    StartConnecting();
}

void CLoginDlg::accept() {
    if (m_userId->text().size() != m_session.UserIdLength()) {
        m_session.Messages().Warn(tr("Please enter user id. (%1 digits)").arg(m_session.UserIdLength()));
        return FocusAndSelect(*m_userId);
    }

    const std::optional<ResultCode> code = CheckAdmin();
    if (code && *code != kOk) {
        FocusAndSelect(*m_userId);
        return ReportRefusal(*code);
    }
    m_password->setFocus();
    if (!code) return;
    if (!m_session.IsLoggedIn()) return m_session.Messages().Warn(tr("Failed to authenticate the manager."));
    if (m_profile.admits && !m_profile.admits()) return;

    m_session.Connection().userId = m_userId->text().toStdString();
    Finish();
}

void CLoginDlg::done(int result) {
    m_connecting.stop();
    m_password->Wipe();
    QDialog::done(result);
}

QString CLoginDlg::StatusText(State state) {
    switch (state) {
        case State::Connecting: return tr("Connecting to the server...");
        case State::Connected:
            return tr(
                "Successful to connect to the server.\n\nPlease enter user information to log in.\n\n"
                "Only managers are allowed to log in by either fingerprint or password. "
                "For fingerprint input, please leave password blank and click \"OK\".");
        case State::Unreachable:
            return tr(
                "Failed to connect to the server.\n\n"
                "The server name or IP address is incorrect or the server is not in normal state. "
                "Please retry after configuring server connection information in \"Settings\".");
    }
    return {};
}

QString CLoginDlg::TriedText(const QString& address, const QString& port) {
    return "\n\n" + tr("Tried address %1, port %2.").arg(address, port);
}

void CLoginDlg::LayOut() {
    // Room for the longest status from the start, so that the fields do not jump.
    m_status->setObjectName("status");
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignTop);
    const int width = fontMetrics().averageCharWidth() * kStatusCharacters;
    int height = 0;
    for (const QString& text :
         {StatusText(State::Connected), StatusText(State::Unreachable) + TriedText(kLongestAddress, "65535")}) {
        m_status->setText(text);
        height = std::max(height, m_status->heightForWidth(width));
    }
    m_status->setText(StatusText(State::Connected));
    m_status->setMinimumSize(width, height);

    auto* form = new QFormLayout;
    form->addRow(tr("&User ID: "), m_userId);
    form->addRow(tr("&Password: "), m_password);
    auto* content = new QVBoxLayout;
    content->addWidget(m_status, 1);
    content->addLayout(form);
    content->addWidget(m_buttons);
    LayOutWithBanner(*this, new CBanner(m_session.GetProduct(), m_session.Edition()), content);
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

void CLoginDlg::SetState(State state) {
    QString text = StatusText(state);
    if (state == State::Unreachable) {
        const ConnectionSettings& connection = m_session.Connection();
        text += TriedText(ToQString(connection.serverAddress), ToQString(connection.serverPort));
    }
    m_status->setText(text);
    m_userId->setEnabled(state == State::Connected);
    m_password->setEnabled(state == State::Connected);
    m_buttons->setEnabled(state != State::Connecting);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(state == State::Connected);
}

void CLoginDlg::StartConnecting() {
    SetState(State::Connecting);
    m_connecting.start(kTimeToAppear);
}

void CLoginDlg::Connect() {
    {
        const CWaitCursor waiting;
        m_connectResult = m_session.Connect();
    }
    if (CClientSession::IsFirstRun(m_connectResult)) return Finish();
    if (m_connectResult == GKSERVER_ERROR_INVALIDPVVERSION && m_profile.reportWrongVersion) {
        m_profile.reportWrongVersion(m_connectResult);
        return reject();
    }
    SetState(m_connectResult == kOk ? State::Connected : State::Unreachable);
    if (m_connectResult != kOk) return m_settingsButton->setFocus();
    FitUserId();
    FocusEmptyField();
}

void CLoginDlg::FitUserId() {
    // When IDs are made longer, the server fills the existing ones with zeros on the right.
    const int length = m_session.UserIdLength();
    const QString offered = m_userId->text();
    const bool fits = !offered.isEmpty() && offered.size() <= length;
    m_userId->setMaxLength(length);
    m_userId->setText(fits ? offered.leftJustified(length, '0') : QString());
}

void CLoginDlg::FocusEmptyField() {
    FocusAndSelect(m_userId->text().isEmpty() ? *m_userId : *m_password);
}

void CLoginDlg::OnSettings() {
    const QString status = m_status->text();
    m_status->clear();
    CServerSettingsDlg dialog(m_session.Connection(), m_session.GetProduct(), m_session.Edition(), m_session.Messages(),
                              this);
    if (dialog.exec() == Accepted) return StartConnecting();
    m_status->setText(status);
    FocusEmptyField();
}

std::optional<ResultCode> CLoginDlg::CheckAdmin() {
    Credentials credentials{.userId = m_userId->text().toStdString(), .secret = m_password->Take()};
    const bool byFinger = credentials.secret.empty();
    if (byFinger) {
        std::optional<std::string> captured = m_fingerprints.CaptureFingerprint(this);
        if (!captured) return std::nullopt;
        credentials.secret = std::move(*captured);
    }
    const CWaitCursor waiting;
    return m_session.CheckAdmin(credentials, byFinger ? CredentialKind::Fingerprint : CredentialKind::Password);
}

void CLoginDlg::ReportRefusal(ResultCode code) {
    CMessageBoxes& messages = m_session.Messages();
    switch (code) {
        case GKSERVER_ERROR_NOUSER: return messages.Warn(tr("Cannot find the user entered."));
        case GKSERVER_ERROR_USERNOTADMIN: return messages.Warn(tr("Only managers can start the Portiva."));
        case GKSERVER_ERROR_NOFPDATA: return messages.Warn(tr("No fingerprint data enrolled for this user."));
        case GKPVAPI_ERROR_SENDMSGFAIL: return messages.Ask(m_profile.reconnectQuestion) ? StartConnecting() : reject();
        default: return m_profile.reportRefusal(code);
    }
}

void CLoginDlg::Finish() {
    m_session.Save(m_session.Connection().ToSettings());
    QDialog::accept();
}

}  // namespace gk::ui
