#pragma once

#include <array>
#include <atomic>
#include <cstdint>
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
/// show) until a later comparison finds them alike: after a log-in, after users were sent to it, or in a list that a
/// console read. The comparisons of their own run among the terminal's jobs, behind the delivery that its log-in
/// scheduled, so they wait for the terminal and never for a door. A verdict that users sent meanwhile may have
/// overtaken is not kept: the terminal is compared again.
class CUserListCheck {
public:
    CUserListCheck(CTerminalJobs& jobs, CTerminalRegistry& terminals, const CUserCache& users, const CEventHub& events)
        : m_jobs(jobs), m_terminals(terminals), m_users(users), m_events(events) {}

    /// Compares the terminal's users with the cache a second from now; once, however often it is asked meanwhile.
    void Schedule(NodeId node);

    /// To be called once users were sent to the terminal: a terminal that an earlier comparison found out of step is
    /// compared again, and a comparison under way gives way to a fresh one.
    void Recheck(NodeId node);

    /// Whether the terminal holds other users than the cache stores on it. Nothing when that cannot be told now: the
    /// terminal takes no users or does not answer, the counts differ, which the counts' own rule follows, or rows
    /// are pending for it, whose delivery will change what it holds.
    std::optional<bool> Compare(NodeId node) const;

    /// Holds the terminal out of step, or lets it go, by the whole list of its users that a console had read, as far as
    /// `Compare` could tell from it.
    void Judge(NodeId node, std::span<const GKTerminalUserRow> rows);

private:
    /// A verdict on the terminal's users, and how many times users had been sent to it when it was reached.
    struct Verdict {
        bool differs = false;
        std::uint64_t sendings = 0;
    };

    bool IsDecidable(NodeId node) const;
    std::optional<Verdict> Decide(NodeId node) const;
    std::optional<bool> Differs(NodeId node, std::span<const GKTerminalUserRow> rows) const;
    void Run(NodeId node, int triesLeft);
    void Post(NodeId node, int triesLeft, Duration delay);
    void Hold(NodeId node, Verdict verdict);

    CTerminalJobs& m_jobs;
    CTerminalRegistry& m_terminals;
    const CUserCache& m_users;
    const CEventHub& m_events;

    // Of each terminal, how often users were sent to it: read before its list, and again as the verdict is kept.
    std::array<std::atomic<std::uint64_t>, kMaxNodeId + 1> m_sendings{};
};

}  // namespace gk::server
