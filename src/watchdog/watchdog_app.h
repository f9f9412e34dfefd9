#pragma once

#include <atomic>
#include <functional>

#include "platform/mailbox.h"
#include "watchdog/supervisor.h"

namespace gk::watchdog {

/// The watchdog program without its window. It is the only watchdog of its home, and hands the server's messages and
/// the user's commands to the supervisor, one at a time.
class CGKSvrChkApp {
public:
    struct Environment {
        const CHome& home;
        const CClock& clock;
        CWatchdogObserver& observer;
        Path serverProgram;
    };

    /// Throws `CSettingsError`.
    explicit CGKSvrChkApp(const Environment& environment);
    ~CGKSvrChkApp() { m_queue.Stop(); }

    /// Watches until the program is to end, and returns its exit status. When the home has a watchdog already, asks
    /// that one to show itself and fails. Throws `std::system_error` when the home cannot be used.
    int Run();

    // Any thread may call these, also before `Run`. They return at once.

    void RequestRunning(bool running);
    void RequestEnd(CSupervisor::Ending ending);

private:
    void Post(std::function<void()> command);
    void OnMessage(const LocalMessage& message);

    const CHome& m_home;
    CWatchdogObserver& m_observer;
    CServerProgram m_server;
    CCheckLog m_log;
    std::atomic<bool> m_hasEnded = false;
    CTimerQueue m_queue;
    CSupervisor m_supervisor;
};

}  // namespace gk::watchdog
