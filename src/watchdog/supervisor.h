#pragma once

#include <functional>

#include "platform/timer_queue.h"
#include "watchdog/check_log.h"
#include "watchdog/server_control.h"

namespace gk::watchdog {

/// Decides when the server is asked, stopped, killed and started. While it runs, its one timer is in one of three
/// states: checking the server, waiting for the database, or pausing before a restart.
///
/// It has no lock: call it only on the thread of its queue.
class CSupervisor {
public:
    struct Parts {
        CTimerQueue& queue;
        CServerControl& server;
        CCheckLog& log;
        CWatchdogObserver& observer;

        /// Whether the database answers. Empty when it is no SQL Server, and so cannot go away by itself.
        std::function<bool()> probeDatabase;
    };

    explicit CSupervisor(Parts parts);

    /// Begin and suspend the checks. The server's messages count in between too.
    void Start();
    void Stop();

    void OnServerAlive();
    void OnServerAborted();

    /// The ways in which the program ends; nothing is checked or started afterwards.
    enum class Ending {
        ServerClosed,  ///< The server was stopped on purpose.
        Announced,     ///< The server is told, and the log.
        Silent,
    };
    void End(Ending ending);

private:
    void Schedule(Duration delay, void (CSupervisor::*step)());
    void Check();

    /// False when the server is absent, or has just been told to end.
    bool CheckServer();
    void WaitForDatabase();
    void RestartServer();
    bool ProbeDatabase() const;
    void ForgetSilence();

    const Parts m_parts;
    bool m_isRunning = false;
    bool m_registerNow = true;
    int m_unansweredChecks = 0;
    int m_replyCount = 0;
    int m_failedProbes = 0;  ///< Of the present wait for the database.
    CTimer m_timer{m_parts.queue};
};

}  // namespace gk::watchdog
