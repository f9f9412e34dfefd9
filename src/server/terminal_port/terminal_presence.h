#pragma once

#include <deque>
#include <utility>

#include "msg/net_user_manager.h"
#include "protocol/terminal_records.h"
#include "server/core/log_pace.h"
#include "server/services.h"

namespace gk::server {

struct NodeState;

/// Follows the terminals as they log in, report their status and leave, and tells the monitors and the system log.
class CTerminalPresence {
public:
    CTerminalPresence(const Services& services, CDatabase& database);

    // A result other than `kOk` drops the terminal.
    ResultCode OnTerminalLogin(const GKTerminalLogin& login, NodeStatus& status, GKTerminalTime& time);
    ResultCode OnTerminalLogin2(const GKTerminalLogin2& login, NodeStatus& status, GKTerminalTime& time);
    ResultCode OnTerminalLogin3(const GKTerminalLogin3& login, NodeStatus& status, GKTerminalTime& time);

    ResultCode OnTerminalStatus(NodeId node, const GKTerminalStatus& report);
    ResultCode OnTerminalDisconnect(msg::ConnectionId id);

private:
    /// The second and the third form of the log-in are treated alike.
    enum class LoginForm { First, Later };

    ResultCode LogIn(const GKTerminalLogin2& record, LoginForm form, NodeStatus& status, GKTerminalTime& time);
    NodeStatus Judge(const GKTerminalLogin2& record, LoginForm form) const;
    ResultCode Prepare(NodeId node, NodeStatus status);
    bool Remember(const GKTerminalLogin2& record, NodeStatus status);
    void EndGracePeriod(NodeId node);
    ResultCode MarkOffline(NodeId node);

    /// A peer that is not the registered terminal can come and go as fast as it likes, so the log takes its comings and
    /// its goings at most once a minute: under each registered number, and under all the others together.
    void Log(NodeId node, SystemAction action, ResultCode result, const NodeState& terminal);

    const Services& m_services;
    CDatabase& m_database;
    std::deque<CTimer> m_graceTimers;  // By node id.

    CLogPace<std::pair<NodeId, SystemAction>> m_strangersPace{std::chrono::minutes(1)};
};

}  // namespace gk::server
