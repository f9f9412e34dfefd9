#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msg/net_server.h"
#include "platform/mutex.h"
#include "platform/timer_queue.h"
#include "server/console_port/console.h"
#include "server/console_port/dispatcher.h"
#include "server/console_port/monitor_list.h"
#include "server/services.h"

namespace gk::server::console_port {

/// The port that consoles and monitors connect to. Each has a thread and a database connection of its own.
///
/// Its places are few, and held by log-ins. It closes a connection that stays silent or does not log in in time, as no
/// real console does; the connections that have not logged in have a share of their own, and when it is full a newcomer
/// gets the place of one of them. A claimed connection that is still ending holds no place. When every place is held by
/// a console that has logged in, only a manager's log-in gets one: that of the operator below him who has been silent
/// longest.
/// A log-in that no longer stands ends its connection at once.
class CPvServer final : public CConsolePort, public msg::CNetServer, private CConsoleRoster {
public:
    /// Does not listen yet.
    explicit CPvServer(const Services& services);
    ~CPvServer() override;

    void PushEvent(LiveEventKind kind, const LiveEventRecord& event) override;
    void PingConsoles() override { PingAllUsers(); }
    void AnswerWaitingConsoles(ResultCode result) override;

private:
    bool OnIsConnectionAccepted(const std::string& peerAddress) override;
    bool IsFavouredPeer(const std::string& peerAddress) override;
    void OnConnect(msg::ConnectionId id, const std::string& peerAddress) override;
    void OnMessage(msg::ConnectionId id, msg::CNetMessage& message) override;
    void OnDisconnect(msg::ConnectionId id, msg::NetDisconnectReason reason) override;

    bool TakePlace(CConsole& console, bool manager) override;
    void EndOutdatedLogIns(CDatabase& database) override;
    void MarkAttempt(CConsole& console, AttemptMark mark) override;

    CConsole& ConsoleOf(ConsoleId id);

    /// Ends those log-ins and their connections. Those that have gone meanwhile are skipped.
    void EndLogIns(const std::vector<ConsoleId>& ids);

    /// Null when the connection ended before it had a console.
    std::unique_ptr<CConsole> RemoveSession(ConsoleId id);

    /// On the timer thread, which must not meet the consoles' own: each connection ends on its thread.
    void EndOutstayingConsoles();

    /// Claims the connection that gives its place to a newcomer when the connections that have not logged in fill their
    /// share. Connections that have logged in, or that set a server up, keep theirs, and so does an attempt being
    /// checked; an attempt that waits for the turn of its address and id goes only after the other connections, first
    /// from where its operator has never logged in. The claimed one can no longer log in.
    ///
    /// Connections from addresses where no operator has logged in go first. A newcomer from such an address takes only
    /// their places, and only those of connections that have had their grace for a first request. Among connections
    /// from known addresses, one inside its grace that has begun no attempt goes after every other, but before an
    /// attempt from where its operator has logged in.
    std::optional<ConsoleId> ClaimYieldingConsole(bool knownNewcomer) GK_REQUIRES(m_mutex);
    /// The same among the connections that may yield, keeping the grace of those connected after `heardBy`.
    std::optional<ConsoleId> ClaimYieldingConsole(const std::function<bool(const CConsole&)>& mayYield,
                                                  std::optional<TimePoint> heardBy) GK_REQUIRES(m_mutex);

    const Services m_services;
    CMonitorList m_monitors;
    CDispatcher m_dispatcher{m_services, m_monitors, this};

    CMutex m_mutex;  // Each console in the map belongs to its own thread.
    std::map<ConsoleId, std::unique_ptr<CConsole>> m_consoles GK_GUARDED_BY(m_mutex);

    CTimer m_doorkeeper{m_services.timers};  // Last, so that it stops before anything that its task uses goes.
};

}  // namespace gk::server::console_port
