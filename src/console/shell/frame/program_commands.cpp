#include "console/shell/frame/command_handlers.h"
#include "console/shell/frame/screens.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/reconnect_queue.h"
#include "console/shell/session/server_session.h"
#include "ui/about_dlg.h"
#include "ui/client/hand_over.h"

namespace gk::console {
namespace {

/// Empty when he has none or may not read it. The console does not keep the password that he logged in with.
std::string GetManagerPassword(CServerSession& session) {
    const auto user = session.Portiva().get_UserInfo();
    return user->GetUserInfo(session.Connection().userId) == kOk ? user->get_Password() : std::string();
}

}  // namespace

void OnMonitoring(const Invocation& call) {
    CServerSession& session = call.context.session;
    ui::StartMonitor({.userId = session.Connection().userId, .secret = GetManagerPassword(session)});
}

void OnSettings(const Invocation& call) {
    const Context& context = call.context;
    if (const ResultCode code = context.session.LoadSystemOptions(); code != kOk) {
        context.errors.ShowError(QObject::tr("Failed to retrieve system settings."), code);
    } else if (const std::optional<int> users = CountUsers(context)) {
        call.screens.settings(call, context.session.SystemOptions(), *users);
    }
}

void OnReconnect(const Invocation& call) {
    call.context.reconnects.Request(CReconnectQueue::Cause::Command);
}

void OnCloseFrame(const Invocation& call) {
    call.window.close();
}

void OnAppAbout(const Invocation& call) {
    ui::CAboutDlg(ui::Product::Console, call.context.edition, &call.window).exec();
}

}  // namespace gk::console
