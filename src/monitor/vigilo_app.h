#pragma once

#include <optional>

#include <QCoreApplication>

#include "monitor/event_sink.h"
#include "monitor/main_frame.h"

namespace gk::monitor {

/// The monitor from its log-in to its end. It changes nothing on the server, and does not connect a second time.
class CVigiloApp {
    Q_DECLARE_TR_FUNCTIONS(gk::monitor::CVigiloApp)

public:
    CVigiloApp(const CHome& home, const CSettings& settings, ui::CMessageBoxes& messages, CSoundPlayer& player);
    CVigiloApp(const CVigiloApp&) = delete;
    CVigiloApp& operator=(const CVigiloApp&) = delete;
    ~CVigiloApp();

    /// Logs in, with what was handed over or else through the dialog, and shows the main window. False when the program
    /// is to end; the operator has then given up or been told why.
    bool InitInstance(std::optional<ui::Credentials> handOver);

    /// Shown only after a successful `InitInstance`.
    CMainFrame& Frame() { return m_frame; }

private:
    bool LoginWith(const ui::Credentials& credentials);
    bool LoginByDialog();

    /// Whether the operator may see what the monitor shows. Tells him when not.
    bool LoadPrivileges();

    ui::CClientSession m_session;
    CMainFrame m_frame;
    CVigiloEventSink m_sink;
    sdk::CSubscription m_subscription;
};

}  // namespace gk::monitor
