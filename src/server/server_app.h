#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>

#include "platform/mailbox.h"
#include "platform/mutex.h"
#include "server/service.h"

namespace gk::server {

/// The server program without its windows. It is the only server of its home, runs the service, restarts it on request,
/// and talks with the watchdog and with "GKServer /STOP".
class CGKServerApp final : private CServiceHost {
public:
    explicit CGKServerApp(Environment environment);

    /// Serves until the program is to end, and returns its exit status, which is nonzero when it could not start.
    ///
    /// Only an empty command line starts the service. "/STOP" or "-STOP" ends the running server and its watchdog, and
    /// waits for both; the status is nonzero when they do not end.
    int Run(std::string_view commandLine = {});

    // Any thread may call these, also before `Run`. They return at once, and end the watchdog too.

    /// What "/STOP" does, for SIGTERM.
    void RequestStop();

    /// The Exit command of the windows.
    void RequestExit();

private:
    /// The program's own messages, which wait in line with those from outside.
    enum OwnMessage : std::uint32_t { WM_CLOSE = 16, WM_SVR_SHUTDOWN = 1029 };

    enum class Outcome { Restart, End, Failed };

    void ScheduleRestart() override GK_EXCLUDES(m_mutex);
    void Abort() override;
    void Report(Notice notice, std::string_view detail) override;
    void AbortForLostDatabase() override;
    void AbortForLostDatabase(std::string_view reason) override;
    void TellWatchdogLog(std::string_view text) const;
    void LimitTheEnd() GK_EXCLUDES(m_mutex);
    bool IsEndLimited() GK_EXCLUDES(m_mutex);

    bool StopRunningServer() const;
    int Serve();
    void Receive(const LocalMessage& message) GK_EXCLUDES(m_mutex);
    Outcome RunService();
    void Announce(const CSettings& file) const;
    Outcome FailToStart(const StartFailure& failure);
    Outcome HandleMessages();

    /// Nothing when it is time for a restart.
    std::optional<LocalMessage> NextMessage() GK_EXCLUDES(m_mutex);
    void Post(const LocalMessage& message) GK_EXCLUDES(m_mutex);
    void AnswerOn(CTimerQueue* timers) GK_EXCLUDES(m_mutex);
    bool StartWatchdog() const;
    void DismissWatchdog() const;

    const Environment m_environment;
    ServerSettings m_settings;  // A restart keeps the values that have left the file.
    CWatchdogLink m_watchdog;
    std::stop_source m_ending;                 // Requested as soon as a message that ends the program is in line.
    std::atomic<bool> m_isToStayDown = false;  // One of those messages was somebody's wish, and no failure.
    std::atomic<bool> m_hasLostDatabase = false;
    std::atomic<bool> m_isServing = false;  // The service of this run has started.

    CMutex m_mutex;
    std::jthread m_endDeadline GK_GUARDED_BY(m_mutex);  // Ends the process once an end for the database takes too long.
    CConditionVariable m_posted;
    std::deque<LocalMessage> m_messages GK_GUARDED_BY(m_mutex);
    std::optional<TimePoint> m_restartAt GK_GUARDED_BY(m_mutex);
    CTimerQueue* m_answering GK_GUARDED_BY(m_mutex) =
        nullptr;  // The running service's timers, which answer the watchdog.
};

/// Whether the command line only asks the running server to end.
bool IsStopSwitch(std::string_view commandLine);

/// Whether the windows would appear on another machine's screen. Without a display it is false.
bool IsRemoteSession();

}  // namespace gk::server
