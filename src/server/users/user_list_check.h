#pragma once

#include <optional>
#include <span>

#include "protocol/terminal_records.h"
#include "server/terminals/terminal_jobs.h"

namespace gk::server {

class CEventHub;
class CTerminalRegistry;
class CUserCache;

/// Finds a terminal that holds other users than the server stores on it, though just as many.
///
/// A terminal tells only how many users it holds, so a swap of one user for another passes every count. After a log-in,
/// once the count agrees, the terminal's list is therefore read once and held against the cache; when the two differ
/// the terminal is held out of step (`NodeState::userListDiffers`, which its status and the flag for a differing count
/// show) until a later comparison finds them alike: after a synchronisation, or in a list that a console read. The
/// comparisons of their own run among the terminal's jobs, behind the delivery that its log-in scheduled, so they wait
/// for the terminal and never for a door.
class CUserListCheck {
public:
    CUserListCheck(CTerminalJobs& jobs, CTerminalRegistry& terminals, const CUserCache& users, const CEventHub& events)
        : m_jobs(jobs), m_terminals(terminals), m_users(users), m_events(events) {}

    /// Compares the terminal's users with the cache a second from now; once, however often it is asked meanwhile.
    void Schedule(NodeId node);

    /// The same, for a terminal that an earlier comparison found out of step: after its users were sent again.
    void Recheck(NodeId node);

    /// Whether the terminal holds other users than the cache stores on it. Nothing when that cannot be told now: the
    /// terminal takes no users or does not answer, the counts differ, which the counts' own rule follows, or rows
    /// are pending for it, whose delivery will change what it holds.
    std::optional<bool> Compare(NodeId node) const;

    /// Holds the terminal out of step, or lets it go, by the whole list of its users that a console had read, as far as
    /// `Compare` could tell from it.
    void Judge(NodeId node, std::span<const GKTerminalUserRow> rows);

private:
    bool IsDecidable(NodeId node) const;
    std::optional<bool> Differs(NodeId node, std::span<const GKTerminalUserRow> rows) const;
    void Run(NodeId node, int triesLeft);
    void Post(NodeId node, int triesLeft, Duration delay);
    void Hold(NodeId node, bool differs);

    CTerminalJobs& m_jobs;
    CTerminalRegistry& m_terminals;
    const CUserCache& m_users;
    const CEventHub& m_events;
};

}  // namespace gk::server
