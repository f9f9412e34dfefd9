#pragma once

#include <memory>

#include "console/shell/frame/command_set.h"
#include "console/shell/frame/event_sink.h"
#include "console/shell/frame/main_frame.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/local_settings.h"
#include "console/shell/session/reconnect_queue.h"
#include "console/shell/session/server_progress.h"
#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "ui/client/fingerprint_module.h"
#include "ui/single_instance.h"

namespace gk::console {

/// The console: owns and connects its parts.
class CPortivaApp {
public:
    /// The message boxes and the clock must outlive it.
    struct Environment {
        CHome home;
        CSettings settings;
        ui::CMessageBoxes& messages;
        const CClock& clock = SystemClock();
    };

    /// Throws `std::system_error` when the home cannot be used.
    CPortivaApp(const Environment& environment, Screens screens);

    /// If so, that console has been asked to come to the front, and this one is to end.
    bool IsAlreadyRunning() const { return m_instance.IsAlreadyRunning(); }

    /// Logs an operator in and shows the main window. False when the program is to end.
    bool InitInstance();

    const Context& GetContext() const { return m_context; }

    /// Null until `InitInstance` has succeeded.
    CMainFrame* Frame() const { return m_frame.get(); }

private:
    void Reconnect(CReconnectQueue::Cause cause);

    CHome m_home;
    ui::CSingleInstance m_instance;
    Screens m_screens;
    LocalSettings m_settings;
    CReconnectQueue m_reconnects;
    CErrorReporter m_errors;
    CServerSession m_session;
    CTimezoneCache m_timezones;
    ui::CFingerprintModule m_fingerprints;
    CServerProgress m_progress;
    CViews m_views;
    CCommandSet m_commands;
    Context m_context;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CPortivaEventSink> m_sink;
};

}  // namespace gk::console
