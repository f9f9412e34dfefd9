#include "monitor/vigilo_app.h"

#include <QScreen>

#include "monitor/errors.h"
#include "protocol/access_rights.h"
#include "ui/client/login_dlg.h"

namespace gk::monitor {
namespace {

/// Of the privilege that was read last.
bool MayMonitor(const sdk::CPortiva& portiva) {
    const GKDB_PRIVINFO held{.node_function = portiva.get_nNodePrivilege(),
                             .log_function = portiva.get_nLogPrivilege()};
    return HasRight(held, Area::Terminal, Right::View) && HasRight(held, Area::Log, Right::SystemLog) &&
           HasRight(held, Area::Log, Right::LoginLog);
}

}  // namespace

CVigiloApp::CVigiloApp(const CHome& home, const CSettings& settings, ui::CMessageBoxes& messages, CSoundPlayer& player)
    : m_session(ui::Product::Monitor, home, settings, messages),
      m_frame(m_session, WarningSettings::Load(settings), player),
      m_sink(m_frame) {}

CVigiloApp::~CVigiloApp() {
    if (m_subscription) {
        m_subscription.Cancel();
        m_session.Portiva().StopRealtimeEvent();
    }
    m_session.Portiva().Disconnect();
}

bool CVigiloApp::InitInstance(std::optional<ui::Credentials> handOver) {
    const bool handedOver = handOver && LoginWith(*handOver);
    handOver.reset();
    if (!handedOver && !LoginByDialog()) return false;

    // The events first: a terminal whose state changes while the lists load would otherwise stay wrong.
    m_subscription = m_session.Portiva().Advise(m_sink);
    if (m_session.Portiva().StartRealtimeEvent() != kOk) {
        m_subscription.Cancel();
        m_session.Messages().Warn(tr("Fail to Initialize  the monitoring module , so now it closes this program."));
        return false;
    }
    m_frame.move(m_frame.screen()->availableGeometry().center() - m_frame.rect().center());
    m_frame.show();
    m_frame.LoadNodeList();
    return true;
}

bool CVigiloApp::LoginWith(const ui::Credentials& credentials) {
    return m_session.Connect() == kOk && m_session.CheckAdmin(credentials, CredentialKind::Password) == kOk &&
           m_session.IsLoggedIn() && LoadPrivileges();
}

bool CVigiloApp::LoginByDialog() {
    // The reader serves this dialog alone. The console that hands over holds its reader open while it runs, and a
    // reader serves one program at a time, so after a hand-over opening it would only end in a warning.
    ui::CFingerprintModule fingerprints(m_session.Messages());
    fingerprints.InitFingerprintModule();

    const auto refuse = [this](ResultCode) { m_session.Messages().Warn(tr("Failed to authenticate the manager.")); };
    ui::CLoginDlg dialog(m_session, fingerprints,
                         {.reconnectQuestion = BrokenLinkText(), .reportRefusal = refuse, .admits = [this] {
                              return LoadPrivileges();
                          }});
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!ui::CClientSession::IsFirstRun(dialog.ConnectResult())) return true;
    m_session.Messages().Warn(tr("User isn't Exist. Enroll Administrator in Portiva Progream."));
    return false;
}

bool CVigiloApp::LoadPrivileges() {
    sdk::CPortiva& portiva = m_session.Portiva();
    const ResultCode code = portiva.GetUserPrivilege(portiva.get_LoginPrivilege());
    if (code == kOk && MayMonitor(portiva)) return true;
    if (code != kOk) ShowListError(m_session.Messages(), code);
    m_session.Messages().Warn(
        tr("If you use Vigilo program, you must have privilege about 'Get terminal information' , "
           "' Get login log information', 'Get system information'"));
    return false;
}

}  // namespace gk::monitor
