#pragma once

#include <string>
#include <string_view>

#include "protocol/operator_shield.h"
#include "sdk/engine/sdk_request_engine.h"
#include "sdk/ent/engine/ent_requests.h"
#include "sdk/ent/engine/server_links.h"
#include "sdk/ent/engine/sync_queue.h"

namespace gk::sdk {

/// The engine of a `CPortivaENT`. It offers the objects what `CSdkRequestEngine` does, and decides where each operation
/// goes: to the database, to the agent, to one server or to several.
class CEntRequestEngine final : public CRequestEngine, private CNodeStatusPoll::CSource {
public:
    static constexpr bool kChecksValidity = false;
    static constexpr bool kChecksGateCommand = false;
    static constexpr CRequirement kToAsk = kAnyOperator;

    explicit CEntRequestEngine(const Environment& environment);

    CEntEventSource& Events() { return m_events; }
    CNodeStatusPoll& StatusPoll() { return m_poll; }
    CRequestTarget& Route(ServerId server) { return m_links.Route(server); }

    // Links and log-in
    ResultCode ConnectToSystem();
    ResultCode CheckAdmin(std::string_view adminId, std::string_view credential, CredentialKind kind);
    ResultCode ConnectToServer(ServerId server) { return m_links.Connect(server, ConfiguredMode()); }
    ResultCode Disconnect(ServerId server);
    ResultCode KillServerProcess(ServerId server);
    std::int32_t ExitFlag() const { return m_links.ExitFlag(); }
    void SetExitFlag(std::int32_t flag) { m_links.SetExitFlag(flag); }

    /// Sends a request without arguments to one server or to every ready one.
    ResultCode Tell(ServerId server, ConsoleRequestId request);

    /// The mode of the agent's link. Setting it reaches every link.
    msg::NetMode GetEncryptMode() const { return m_mode; }
    void SetEncryptMode(msg::NetMode mode);

    // Options and timezones
    ResultCode GetSystemOption(GKDB_SYSTEMOPTIONENT& options);
    ResultCode SetSystemOption(const GKDB_SYSTEMOPTIONENT& options);
    ResultCode GetTimezone(ServerId server, NodeId node, GKTimezoneTable& set);
    ResultCode GetTimezone(ServerId server, NodeId node, GKTimezoneTable2& set);
    ResultCode SetTimezone(ServerId server, NodeId node, const GKTimezoneTable& set);
    ResultCode SetTimezone(ServerId server, NodeId node, const GKTimezoneTable2& set);

    // Servers
    ResultCode GetServerCount(std::int32_t& count);
    ResultCode GetServerList(ListWindow window, RowBlock& rows);
    ResultCode GetServerInfo(ServerId server, GKDB_SERVERINFO& record);
    ResultCode RegisterServerInfo(const GKDB_SERVERINFO& record);
    ResultCode UpdateServerInfo(ServerId server, const GKDB_SERVERINFO& record);
    ResultCode DeleteServerInfo(ServerId server, bool force);

    // Users
    ResultCode GetUserCount(const GKDB_USERQUERY& query, std::int32_t& count);
    ResultCode GetUserList(const GKDB_USERQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode GetUserInfo(std::string_view userId, GKDB_USERINFO& user);
    ResultCode GetUserFPData(std::string_view userId, GKDB_USERFPINFO& fingerprint);
    ResultCode RegisterUserInfo(const GKDB_USERINFO& user, const GKDB_USERFPINFO& fingerprint);
    ResultCode UpdateUserInfo(std::string_view userId, const GKDB_USERINFO& user, TerminalCounts& counts);
    ResultCode UpdateUserFPData(std::string_view userId, const GKDB_USERFPINFO& fingerprint, TerminalCounts& counts);
    ResultCode DeleteUserInfo(std::string_view userId, bool force, TerminalCounts& counts);
    ResultCode GetValidUserID(std::string_view searchFrom, GKUserID& userId);
    ResultCode CheckUserExist(std::string_view userId, bool& exists);
    ResultCode CheckEnrollFP(std::string_view userId, const GKDB_USERFPINFO& fingerprint, bool& unique);

    // Groups
    ResultCode GetGroupCount(const GKDB_GROUPQUERY& query, std::int32_t& count);
    ResultCode GetGroupList(const GKDB_GROUPQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode GetGroupInfo(std::int32_t group, GKDB_GROUPINFO& record);
    ResultCode RegisterGroupInfo(const GKDB_GROUPINFO& record);
    ResultCode UpdateGroupInfo(std::int32_t group, const GKDB_GROUPINFO& record);
    ResultCode DeleteGroupInfo(std::int32_t group, bool force, TerminalCounts& counts);

    // Privileges
    ResultCode GetPrivCount(const GKDB_PRIVQUERY& query, std::int32_t& count);
    ResultCode GetPrivList(const GKDB_PRIVQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode GetPrivInfo(std::int32_t privilege, GKDB_PRIVINFO& record);
    ResultCode GetUserPrivilege(std::int32_t privilege, GKDB_PRIVINFO& record) {
        return GetPrivInfo(privilege, record);
    }
    ResultCode UpdateUserPrivilege(std::int32_t privilege, const GKDB_PRIVINFO& record);
    ResultCode GetValidPrivID(std::int32_t& privilege);
    ResultCode RegisterPrivInfo(const GKDB_PRIVINFO& record);
    ResultCode UpdatePrivInfo(const GKDB_PRIVINFO& record);
    ResultCode DeletePrivInfo(std::int32_t privilege, bool force);
    ResultCode AddUserToPrivUser(std::int32_t privilege, std::string_view userId, TerminalCounts& counts);
    ResultCode RemoveUserFromPrivUser(std::int32_t privilege, std::string_view userId, TerminalCounts& counts);
    ResultCode AddNodeToPrivNode(std::int32_t privilege, ServerId server, NodeId node, TerminalCounts& counts);
    ResultCode RemoveNodeFromPrivNode(std::int32_t privilege, ServerId server, NodeId node, TerminalCounts& counts);

    // Terminals
    ResultCode GetNodeCount(const GKDB_NODEQUERY& query, std::int32_t& count);
    ResultCode GetNodeList(const GKDB_NODEQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode GetNodeInfo(ServerId server, NodeId node, GKDB_NODEINFOENT& record);
    ResultCode RegisterNodeInfo(const GKDB_NODEINFOENT& record, const GKSensorSettings& sensor,
                                const GKTerminalSettings& options);
    ResultCode UpdateNodeInfo(ServerId server, NodeId node, const GKDB_NODEINFOENT& record);
    ResultCode DeleteNodeInfo(ServerId server, NodeId node, bool force);
    ResultCode GetNodeTerminal(ServerId server, NodeId node, GKTerminalSettings2& options);
    ResultCode SetNodeTerminal(ServerId server, NodeId node, const GKTerminalSettings2& options);
    ResultCode AddUserToNode2(ServerId server, NodeId node, std::string_view userId, LinkFlags link,
                              TerminalCounts& counts);
    ResultCode RemoveUserFromNode(ServerId server, NodeId node, std::string_view userId, TerminalCounts& counts);
    ResultCode SetMaster(ServerId server, NodeId node, std::string_view userId, bool master, TerminalCounts& counts);
    ResultCode DeleteSyncInfo(ServerId server, NodeId node, std::string_view userId);
    ResultCode SetNodeCurrentTime(ServerId server, NodeId node, OleDate time);

    // Event logs
    ResultCode WriteSystemLog(GKDB_SYSLOGINFOENT entry);
    ResultCode GetSystemLogCount(const GKDB_SYSLOGQUERY& query, std::int32_t& count);
    ResultCode GetSystemLogList(const GKDB_SYSLOGQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode GetSystemEventLog(std::int32_t logIndex, GKDB_SYSLOGINFOENT& entry);
    ResultCode DeleteSystemEventLog(OleDate from, OleDate to);
    ResultCode GetLoginLogCount(const GKDB_LOGINLOGQUERY& query, std::int32_t scope, std::int32_t& count);
    ResultCode GetLoginLogList(const GKDB_LOGINLOGQUERY& query, std::int32_t scope, ListWindow window, RowBlock& rows);
    ResultCode GetLoginLogListAfterChecked(const GKDB_LOGINLOGQUERY& query, std::int32_t checked, ListWindow window,
                                           RowBlock& rows);
    ResultCode GetLoginEventLog(std::int32_t logIndex, GKDB_LOGINLOGINFOENT& entry);
    ResultCode DeleteLoginEventLog(OleDate from, OleDate to);

    // A multi-server installation serves no fingerprint images, and says nothing about it.
    ResultCode GetUserFPImage(std::string_view, std::int32_t, const ImageFile&, ImageSize&) { return kOk; }
    ResultCode SetUserFPImage(std::string_view, std::int32_t, ImageSize, std::string_view) { return kOk; }
    ResultCode CaptureFPImage(ServerId, NodeId, const ImageFile&, ImageSize&) { return kOk; }

private:
    using Request = std::function<CReply(CRequestTarget& server)>;

    /// Which servers hear of a change.
    enum class Audience { EveryServer, ServersOfTheAssignments };

    template <class... Arguments>
    CReply CallAgent(const ConsoleRequest& request, const Arguments&... arguments) {
        const LinkPointer agent = m_agent;
        return agent ? agent->Call(request, arguments...) : CReply(GKPVAPI_ERROR_SENDMSGFAIL);
    }

    ResultCode ReadOptions();
    msg::NetMode ConfiguredMode() const;
    ResultCode LookForAdministrator() const;

    template <class Set, class Loader>
    ResultCode ReadTimezones(ServerId server, NodeId node, Set& set, Loader load, const ConsoleRequest& request);
    template <class Set, class Storer>
    ResultCode SendTimezones(ServerId server, NodeId node, const Set& set, Storer store, const Request& announce);

    /// No server stands between the operator and the users, so other operators' secrets are shielded here.
    UserEditor EditorOf(const GKDB_USERINFO& user);

    /// Reads a user for such a check. One who does not exist reads as empty, and is left for the agent to report.
    ResultCode ReadStoredUser(std::string_view userId, GKDB_USERINFO& user) const;

    /// Passes a stored change on. A server that does not take it gets its assignments queued; only a failure of that
    /// is an error.
    ResultCode Spread(const Assignments& assignments, Audience audience, TerminalCounts& counts,
                      const Request& request);
    ResultCode SpreadUpdate(std::string_view userId, TerminalCounts& counts, const Request& request);

    /// Whether the database must stand in for a known server, which was not ready or did not answer.
    static bool NeedsStandIn(const CReply& reply);
    ResultCode ListNodesOf(const CEntServerLink& link, const GKDB_NODEQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode ListNodesOfAll(const GKDB_NODEQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode ListLoginLog(const GKDB_LOGINLOGQUERY& query, std::optional<std::int32_t> mark, ListWindow window,
                            RowBlock& rows);

    bool IsBusy() const override;
    ResultCode FetchNodeStates(std::vector<PolledNode>& nodes) override;
    void OnNodeChanged(const PolledNode& node) override;

    CEntEventSource m_events;
    CSharedDatabase m_database;
    GKDB_SYSTEMOPTIONENT m_options;  ///< As last read.
    std::string m_operatorId;
    msg::NetMode m_mode = msg::NET_MODE_PACKED;
    LinkPointer m_agent;
    CServerLinks m_links;
    CNodeStatusPoll m_poll;
};

}  // namespace gk::sdk
