#include "console/shell/setup/login_flow.h"

#include "console/shell/lists/server_reads.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "console/shell/setup/setup_wizard.h"
#include "ui/client/login_dlg.h"

namespace gk::console {
namespace {

/// How the server answered the connection. Nothing when the operator gave up.
std::optional<ResultCode> RunLoginDialog(const Context& context, QWidget* parent) {
    const auto showError = [&](const QString& text, ResultCode code) { context.errors.ShowError(text, code); };
    ui::CLoginDlg dialog(context.session.Link(), context.fingerprints, ui::LoginProfile::ForConsole(showError), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ConnectResult();
}

bool RunFirstRun(const Context& context, ResultCode connectResult) {
    const bool hasUsers = connectResult == GKSERVER_ERROR_ADMINNOTFOUND;
    CSetupWizard wizard(context, hasUsers ? CSetupWizard::Mode::ManagerOnly : CSetupWizard::Mode::Full);
    if (wizard.exec() != QDialog::Accepted) return false;

    ui::CClientSession& link = context.session.Link();
    const ResultCode code = link.CheckAdmin(wizard.Manager(), CredentialKind::Password);
    if (code != kOk || !link.IsLoggedIn()) {
        context.errors.ShowError(QObject::tr("Failed to authenticate the manager."), code);
        return false;
    }
    link.Connection().userId = wizard.Manager().userId;
    context.session.SaveSettings(context.settings);
    return true;
}

bool BeginSession(const Context& context) {
    if (context.session.LoadSystemOptions() != kOk) {
        context.messages.Warn(QObject::tr("Failed to retrieve system settings."));
        return false;
    }
    const ResultCode code = context.session.LoadLoginPrivileges();
    if (code != kOk) ReportFailedRead(context, code);
    return code == kOk;
}

}  // namespace

bool DoLogin(const Context& context) {
    const std::optional<ResultCode> connectResult = RunLoginDialog(context, nullptr);
    if (!connectResult) return false;
    if (ui::CClientSession::IsFirstRun(*connectResult) && !RunFirstRun(context, *connectResult)) return false;
    return BeginSession(context);
}

bool Reconnect(const Context& context, QWidget& window) {
    context.session.Disconnect();
    if (RunLoginDialog(context, &window) == kOk && BeginSession(context)) return true;
    // The dialog has connected, whatever came of it.
    context.session.Disconnect();
    return false;
}

}  // namespace gk::console
