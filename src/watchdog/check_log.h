#pragma once

#include <string>

#include "platform/home.h"
#include "platform/timer_queue.h"
#include "watchdog/observer.h"

namespace gk::watchdog {

enum class LogEvent {
    Started,
    Ended,
    Terminated,
    Restarted,
    ServerClosed,
    DatabaseLost,
    CheckingDatabase,
    Stopped,
    WaitingForDatabase,
};

/// Writes what the watchdog does to the window's list and to the day's file, LOG/<date>_chk.txt in the home. The file
/// is written on a thread of its own, so that no disk can hold up a restart.
class CCheckLog {
public:
    CCheckLog(const CHome& home, const CClock& clock, CWatchdogObserver& observer)
        : m_home(home), m_clock(clock), m_observer(observer) {}
    ~CCheckLog() { Flush(); }

    void Write(LogEvent event);

    /// Waits until the file has every line.
    void Flush() { m_writer.Flush(); }

private:
    void WriteLogFile(const std::string& name, const std::string& line);

    const CHome& m_home;
    const CClock& m_clock;
    CWatchdogObserver& m_observer;
    bool m_isFailing = false;  // The writer's own.
    CTimerQueue m_writer{m_clock};
};

}  // namespace gk::watchdog
