#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fingerprint/engine.h"
#include "platform/clock.h"
#include "server/core/operation_gates.h"
#include "server/core/server_settings.h"
#include "server/users/user_cache.h"
#include "server/users/user_change.h"
#include "server/users/user_distribution.h"

namespace gk::server {

struct ChangeOutcome {
    ResultCode result = kOk;  ///< A terminal that does not get the change is no failure.
    DeliveryCounts terminals;
};

/// Changes a user everywhere: in the database, after the commit in the cache, and then on the terminals that store him.
/// Consoles and enrolling terminals share it. Who may make a change, and its log entry, are the caller's business.
class CUserChanges {
public:
    /// Refuses a record or completes it. It runs while nobody else can change a user, so what it reads from the
    /// database still holds when the record is written.
    using Review = std::function<ResultCode(GKDB_USERINFO& record)>;

    CUserChanges(const CClock& clock, const ServerSettings& settings, const fingerprint::CEngine& engine,
                 CUserCache& users, COperationGates& gates, CUserDistribution& distribution)
        : m_clock(clock),
          m_settings(settings),
          m_engine(engine),
          m_users(users),
          m_gates(gates),
          m_distribution(distribution) {}

    /// A console's new user, who also enters the scope of `privilege` if that has one. In this order:
    /// `GKSERVER_ERROR_BSPERROR` or `GKSERVER_ERROR_INVALIDFINGERCNT` for his fingerprint, `GKSERVER_ERROR_LOCKED_MEM`,
    /// `GKSERVER_ERROR_MAXSERVERUSER`, the database's code, the index's.
    ResultCode RegisterUser(CDatabase& database, const GKDB_USERREGINFO& user, std::int32_t privilege);

    /// A terminal's new user, with his link to it and, when the link stores him there, the row that owes the terminal
    /// his download, which the caller makes from `enrolled`: the user as the cache took him. One whom the index refuses
    /// is enrolled all the same, and has no position.
    ResultCode EnrolUser(CDatabase& database, const GKDB_USERREGINFO& user, NodeId node, const TerminalLink& link,
                         QueuedRows& rows, std::optional<UserCacheEntry>& enrolled);

    /// Both are a user update, and so `GKSERVER_ERROR_LOCKED_MEM` during another. A user who is stored on a terminal
    /// cannot get a validity that has yet to begin: `GKSERVER_ERROR_REGISTDATE`. The last user of privilege 1 keeps it:
    /// `GKSERVER_ERROR_USERNOTADMIN`.
    ChangeOutcome PropagateUserUpdate(const ChangeContext& context, const std::string& userId, GKDB_USERINFO record,
                                      const Review& review = {});
    ChangeOutcome PropagateFingerprintUpdate(const ChangeContext& context, const std::string& userId,
                                             std::string_view fingerprint);

    /// Takes the user out of every scope too. The caller has joined the deletion run. A failure of the index is the
    /// result, although the user is gone. The last user of privilege 1 stays: `GKSERVER_ERROR_USERNOTADMIN`, since
    /// without him whoever connects next could set the server up as his own.
    ChangeOutcome DeleteUser(const ChangeContext& context, const std::string& userId, bool force);

    /// Whether the user is the last of privilege 1. Only under the editor does the answer still hold when it is used.
    bool IsLastManager(const std::optional<UserCacheEntry>& user) const;

private:
    ResultCode CheckFingerprint(std::string_view fingerprint) const;

    /// Writes the change's new user together with what `alsoWrite` adds.
    ResultCode Insert(CUserChange& change, const GKDB_USERREGINFO& user, GKDB_USERINFO& stored,
                      const std::function<ResultCode(const char* userId)>& alsoWrite) const;
    DeliveryCounts SendDifference(const ChangeContext& context, const GKDB_USERINFO& before,
                                  const std::optional<UserCacheEntry>& after);

    const CClock& m_clock;
    const ServerSettings& m_settings;
    const fingerprint::CEngine& m_engine;
    CUserCache& m_users;
    COperationGates& m_gates;
    CUserDistribution& m_distribution;
};

/// The engine's text as the database takes it.
GKDB_USERFPINFO FingerprintRecord(std::string_view text);

}  // namespace gk::server
