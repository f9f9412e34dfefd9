#pragma once

#include "platform/clock.h"
#include "protocol/terminal_model.h"

namespace gk::server {

class CDatabase;
class CTerminalJobs;
class CTerminalRegistry;
class CWatchdogLink;

/// Keeps the terminals told what the server knows better: the time, and whether they take part in anti-passback.
class CTerminalUpkeep {
public:
    /// The tasks wait for the database and for terminals; `jobs` is stopped before this object goes.
    CTerminalUpkeep(const CClock& clock, CTerminalJobs& jobs, CDatabase& database, const CTerminalRegistry& terminals,
                    const CWatchdogLink& watchdog)
        : m_clock(clock), m_jobs(jobs), m_database(database), m_terminals(terminals), m_watchdog(watchdog) {}

    /// Tells the terminal, a second from now, whether it lies at the border of a zone; once, however often it logs in
    /// meanwhile.
    void ScheduleApbValue(NodeId node);

    /// Sets the clock of every connected terminal, without waiting for its answer.
    void SetClocks() const;

private:
    void SendApbValue(NodeId node) const;

    const CClock& m_clock;
    CTerminalJobs& m_jobs;
    CDatabase& m_database;
    const CTerminalRegistry& m_terminals;
    const CWatchdogLink& m_watchdog;
};

}  // namespace gk::server
