#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/timer_queue.h"
#include "watchdog/check_log.h"
#include "watchdog/server_control.h"

namespace gk::watchdog {

/// Decides when the server is asked, stopped, killed and started. While it runs, its one timer is in one of three
/// states: checking the server, waiting for the database, or pausing before a restart. A server that has gone is
/// started again only once the watchdog has heard all that it said before it went: it posts its farewell before it
/// lets go of its lock, so the farewell may still wait in the mailbox when the server already looks gone.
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

        /// Posts the mark to the watchdog's own mailbox, through which it comes back to `OnMark` behind every message
        /// that was there before it. Never waits: a mark that cannot go at once is lost.
        std::function<void(std::uint32_t mark)> postMark;
    };

    explicit CSupervisor(Parts parts);

    /// Begin and suspend the checks. The server's messages count in between too.
    void Start();
    void Stop();

    void OnServerAlive();
    void OnServerAborted();
    void OnMark(std::uint32_t mark);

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

    enum class Finding { Present, Absent, ToldToEnd };
    Finding CheckServer();

    /// The server looks gone: restarts it once its mailed words have been heard.
    void HearTheLastWords();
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
    std::uint32_t m_lastMark = 0;
    std::optional<std::uint32_t> m_firstAwaitedMark;  ///< Of the present absence; any later mark proves as much.
    int m_checksAwaitingMark = 0;
    CTimer m_timer{m_parts.queue};
};

}  // namespace gk::watchdog
