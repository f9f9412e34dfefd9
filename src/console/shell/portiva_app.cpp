#include "console/shell/portiva_app.h"

#include <QApplication>

#include "console/shell/setup/login_flow.h"
#include "ui/application.h"

namespace gk::console {

CPortivaApp::CPortivaApp(const Environment& environment, Screens screens)
    : m_home(environment.home),
      m_instance(m_home, kConsoleNames),
      m_screens(std::move(screens)),
      m_settings(LocalSettings::Load(environment.settings)),
      m_reconnects([this](CReconnectQueue::Cause cause) { Reconnect(cause); }),
      m_errors(environment.messages, m_reconnects),
      m_session(m_home, environment.settings, environment.messages, m_errors),
      m_timezones(m_session.Portiva(), m_errors),
      m_fingerprints(environment.messages),
      m_views(m_session),
      m_commands(m_context, m_screens),
      m_context{.home = m_home,
                .edition = CEdition(environment.settings),
                .clock = environment.clock,
                .settings = m_settings,
                .messages = environment.messages,
                .errors = m_errors,
                .reconnects = m_reconnects,
                .session = m_session,
                .timezones = m_timezones,
                .fingerprints = m_fingerprints,
                .progress = m_progress,
                .views = m_views,
                .commands = m_commands} {
    QObject::connect(&m_session, &CServerSession::OptionsChanged,
                     [this] { m_fingerprints.SetMaxFingers(m_session.FingerCount()); });
    QObject::connect(&m_instance, &ui::CSingleInstance::ShowRequested, [this] {
        if (m_frame) ui::BringToFront(*m_frame);
        if (QWidget* const dialog = QApplication::activeModalWidget()) ui::BringToFront(*dialog);
    });
}

bool CPortivaApp::InitInstance() {
    m_fingerprints.InitFingerprintModule();

    // A reconnect needs the main window.
    const auto hold = m_reconnects.Hold();
    if (!DoLogin(m_context)) return false;
    m_frame = std::make_unique<CMainFrame>(m_context, m_screens);
    m_sink = std::make_unique<CPortivaEventSink>(m_context);
    m_frame->show();
    return true;
}

void CPortivaApp::Reconnect(CReconnectQueue::Cause cause) {
    if (!m_frame) return;
    if (cause == CReconnectQueue::Cause::ServerClosed) {
        m_context.messages.Warn(QObject::tr("Server closed. Please reconnect when server is running."));
    }
    if (console::Reconnect(m_context, *m_frame) || cause != CReconnectQueue::Cause::Command) return;
    m_context.messages.Inform(QObject::tr("Portiva is now to be closed."));
    m_frame->close();
}

}  // namespace gk::console
