#pragma once

#include <stop_token>
#include <string>

#include "platform/clock.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"

namespace gk::server {

class CDatabase;
class COperationGates;
class CTerminalRegistry;
class CUserCache;
class CUserDistribution;
class CWatchdogLink;

/// Keeps the links, and the terminals with them, in step with the users' dates of validity. Each link is a transaction
/// of its own, and one that cannot be written stays as it was.
class CLinkValidity {
public:
    CLinkValidity(const CClock& clock, CDatabase& database, CUserCache& users, const CTerminalRegistry& terminals,
                  COperationGates& gates, CUserDistribution& distribution, const CWatchdogLink& watchdog)
        : m_clock(clock),
          m_database(database),
          m_users(users),
          m_terminals(terminals),
          m_gates(gates),
          m_distribution(distribution),
          m_watchdog(watchdog) {}

    /// Activates the reserved links of everybody who is valid now. False when a deletion run kept it from starting or a
    /// link could not be written.
    bool SyncPendingNodeUsers(const std::stop_token& stop);

    /// The same for one user, and only on connected terminals.
    bool SyncNodeUsers(const std::string& userId);

    /// Removes the active links of everybody who has expired. The users themselves stay.
    void DeleteExpiredNodeUsers(const std::stop_token& stop);

private:
    bool Activate(const std::string& userId, NodeId node);
    void Expire(const std::string& userId, NodeId node);

    const CClock& m_clock;
    CDatabase& m_database;
    CUserCache& m_users;
    const CTerminalRegistry& m_terminals;
    COperationGates& m_gates;
    CUserDistribution& m_distribution;
    const CWatchdogLink& m_watchdog;
};

}  // namespace gk::server
