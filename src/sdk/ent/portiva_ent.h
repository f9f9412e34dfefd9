#pragma once

#include "protocol/option_records.h"
#include "sdk/basic_portiva.h"
#include "sdk/ent/server_info.h"
#include "sdk/ent/twins.h"
#include "sdk/host.h"

namespace gk::sdk {

extern template class GK_EXPORT CBasicPortiva<CEntRequestEngine, GKDB_SYSTEMOPTIONENT, CPortivaENTEvents>;

/// The top object for several servers that share one database and are coordinated by a database server agent.
///
///     portiva->ConnectToSystem();
///     portiva->CheckAdmin("0001", password, CredentialKind::Password);
///     portiva->ConnectToServer(kAllServers);
///
/// It works on the database itself, stores users and options through the agent, and asks a terminal's server for the
/// rest. Threads, outcomes and lifetimes are as for `CPortiva`. A link keeps the `NetworkTimeout` that it was made
/// with: the agent's in `ConnectToSystem`, a server's in `CheckAdmin`.
class GK_EXPORT CPortivaENT final : public CBasicPortiva<CEntRequestEngine, GKDB_SYSTEMOPTIONENT, CPortivaENTEvents> {
public:
    explicit CPortivaENT(const Environment& environment);

    const TypeInfo& GetTypeInfo() const override;

    /// Opens the database that the home of this process names, and the link to the agent that its options name, in
    /// place of earlier ones. `GKPVAPI_ERROR_ADMINNOTFOUND` and `GKPVAPI_ERROR_USERNOTFOUND` mean a first run, which
    /// lasts until somebody has logged in.
    ResultCode ConnectToSystem();

    /// `CheckAdmin` makes the servers known. Each attempt raises `OnReceiveSystemEvent` with the link's new status. A
    /// refusal is not an error, and with `kAllServers` nothing is.
    ResultCode ConnectToServer(ServerId server);

    /// While it is not 0, `ConnectToServer` goes on to no further server.
    std::int32_t get_ExitFlag() const;
    void put_ExitFlag(std::int32_t flag);

    /// Takes `kAllServers`. The log-in and the link to the agent stay.
    ResultCode Disconnect(ServerId server);

    /// Asks a connected server to end its process, even one that has refused this client.
    ResultCode KillServerProcess(ServerId server);

    // Each read makes a new object, with an empty record and query.
    std::shared_ptr<CServerInfo> get_ServerInfo();
    std::shared_ptr<CUserInfoENT> get_UserInfo();
    std::shared_ptr<CGroupInfoENT> get_GroupInfo();
    std::shared_ptr<CNodeInfoENT> get_NodeInfo();
    std::shared_ptr<CLoginEventLogENT> get_LoginEventLog();
    std::shared_ptr<CSystemEventLogENT> get_SystemEventLog();
    std::shared_ptr<CPrivInfoENT> get_PrivInfo();

    /// With `kAllServers` every ready one is asked, and the first failure is reported.
    ResultCode StartRealtimeEvent(ServerId server);
    ResultCode StopRealtimeEvent(ServerId server);

    /// Only for operators of privilege 1.
    ResultCode GetUserPrivilege(std::int32_t privilege);

    /// Reads the set of a terminal, or with `kAllServers` the stored one.
    ResultCode GetTimezone(ServerId server, NodeId node);
    ResultCode GetTimezone2(ServerId server, NodeId node);

    /// Stores the set and announces it to one server or to every ready one, which passes it on to `node`. Storing is
    /// for operators of privilege 1 and for a set that was read or filled. Failing that, node 0 is refused, and any
    /// other terminal is sent the set that is stored already.
    ResultCode SetTimezone(ServerId server, NodeId node);
    ResultCode SetTimezone2(ServerId server, NodeId node);

    void put_TZVer(std::uint32_t version) { m_sets.first.version = version; }

    /// Adds an entry to the system log, with the current time and the operator's id. It passes over the results that
    /// only say that a deletion needs force, and leaves `ErrorCode` alone.
    ResultCode WriteSystemLog(const GKDB_SYSLOGINFOENT& entry);
};

}  // namespace gk::sdk
