#include "watchdog/supervisor.h"

#include <cstdio>
#include <utility>

#include "protocol/local_messages.h"

namespace gk::watchdog {
namespace {

constexpr Duration kCheckInterval = std::chrono::seconds(2);
constexpr Duration kRestartPause = std::chrono::seconds(3);
constexpr Duration kProbeInterval = std::chrono::seconds(1);
constexpr int kProbesPerWaitingLine = 60;  // A minute.
constexpr int kChecksPerReminder = 3;
constexpr int kMaxUnansweredChecks = 300;
constexpr int kMaxChecksAwaitingMark = 3;
constexpr int kReplyCountLimit = 10'000;

}  // namespace

CSupervisor::CSupervisor(Parts parts) : m_parts(std::move(parts)) {}

void CSupervisor::Start() {
    if (!std::exchange(m_isRunning, true)) Schedule(kCheckInterval, &CSupervisor::Check);
    m_parts.log.Write(LogEvent::Started);
    m_parts.observer.OnRunningChanged(true);
}

void CSupervisor::Stop() {
    m_timer.Stop();
    m_isRunning = false;
    m_firstAwaitedMark.reset();
    m_parts.log.Write(LogEvent::Stopped);
    m_parts.observer.OnRunningChanged(false);
}

void CSupervisor::OnServerAlive() {
    m_parts.observer.OnReply(m_replyCount);
    m_replyCount = (m_replyCount + 1) % kReplyCountLimit;
    ForgetSilence();
}

void CSupervisor::OnServerAborted() {
    for (const LogEvent event : {LogEvent::DatabaseLost, LogEvent::Terminated, LogEvent::CheckingDatabase}) {
        m_parts.log.Write(event);
    }
}

void CSupervisor::OnMark(std::uint32_t mark) {
    if (!m_isRunning || !m_firstAwaitedMark || mark < *m_firstAwaitedMark) return;  // From an absence that is over.
    m_firstAwaitedMark.reset();
    // Somebody may have started it meanwhile.
    if (m_parts.server.IsPresent()) return Schedule(kCheckInterval, &CSupervisor::Check);
    m_failedProbes = 0;
    WaitForDatabase();
}

void CSupervisor::End(Ending ending) {
    m_timer.Stop();
    m_isRunning = false;
    m_firstAwaitedMark.reset();
    if (ending == Ending::ServerClosed) {
        m_parts.log.Write(LogEvent::ServerClosed);
        m_parts.server.CancelStart();
    } else if (ending == Ending::Announced) {
        m_parts.server.Post(WM_WATCHDOG_UNREGISTER);
        m_parts.log.Write(LogEvent::Ended);
    }
}

void CSupervisor::Schedule(Duration delay, void (CSupervisor::*step)()) {
    m_timer.StartOnce(delay, [this, step] { (this->*step)(); });
}

void CSupervisor::Check() {
    switch (CheckServer()) {
        case Finding::Present: return Schedule(kCheckInterval, &CSupervisor::Check);
        case Finding::Absent: return HearTheLastWords();
        case Finding::ToldToEnd: {
            m_failedProbes = 0;
            return WaitForDatabase();
        }
    }
}

CSupervisor::Finding CSupervisor::CheckServer() {
    CServerControl& server = m_parts.server;
    if (!server.IsPresent()) return Finding::Absent;
    m_firstAwaitedMark.reset();

    if (std::exchange(m_registerNow, false)) {
        const bool hasDatabase = ProbeDatabase();
        server.Post(hasDatabase ? WM_WATCHDOG_REGISTER : WM_WATCHDOG_ABORT);
        return hasDatabase ? Finding::Present : Finding::ToldToEnd;
    }

    if (++m_unansweredChecks % kChecksPerReminder == 0) server.Post(WM_WATCHDOG_REGISTER);
    if (m_unansweredChecks > kMaxUnansweredChecks) {
        server.Terminate();
        ForgetSilence();
        m_parts.log.Write(LogEvent::Terminated);
    }
    return Finding::Present;
}

void CSupervisor::HearTheLastWords() {
    if (m_firstAwaitedMark && ++m_checksAwaitingMark >= kMaxChecksAwaitingMark) {
        // A mailbox that passes no mark on for so long is broken, and the doors must not wait for it.
        std::fputs("GKSvrChk: its own mailbox passes nothing on, so the server is started without it.\n", stderr);
        return OnMark(*m_firstAwaitedMark);
    }
    const std::uint32_t mark = ++m_lastMark;
    if (!m_firstAwaitedMark) {
        m_firstAwaitedMark = mark;
        m_checksAwaitingMark = 0;
    }
    // The next check posts another, should this one not come through: the mailbox may be full for a moment.
    Schedule(kCheckInterval, &CSupervisor::Check);
    m_parts.postMark(mark);
}

void CSupervisor::WaitForDatabase() {
    if (!ProbeDatabase()) {
        // Without a line now and then, a long outage would look like a watchdog that has stopped watching.
        if (m_failedProbes++ % kProbesPerWaitingLine == 0) m_parts.log.Write(LogEvent::WaitingForDatabase);
        return Schedule(kProbeInterval, &CSupervisor::WaitForDatabase);
    }
    m_parts.log.Write(LogEvent::Restarted);
    Schedule(kRestartPause, &CSupervisor::RestartServer);
}

void CSupervisor::RestartServer() {
    // Somebody may have started it meanwhile, or it hangs and has not ended as it was told.
    if (!m_parts.server.IsPresent()) {
        m_parts.server.Start();
        ForgetSilence();
    }
    Schedule(kCheckInterval, &CSupervisor::Check);
}

bool CSupervisor::ProbeDatabase() const {
    return !m_parts.probeDatabase || m_parts.probeDatabase();
}

void CSupervisor::ForgetSilence() {
    m_unansweredChecks = 0;
    m_registerNow = true;
}

}  // namespace gk::watchdog
