#pragma once

#include <string>
#include <string_view>

#include "protocol/group_records.h"
#include "protocol/login_log_records.h"
#include "protocol/node_lists.h"
#include "protocol/node_records.h"
#include "protocol/option_records.h"
#include "protocol/system_log_records.h"
#include "protocol/user_lists.h"
#include "sdk/engine/sdk_link.h"
#include "sdk/engine/status_poll.h"
#include "sdk/engine/transfers.h"

namespace gk::sdk {

/// How a user is assigned to a terminal.
struct LinkFlags {
    bool master = false;
    bool saved = false;
};

/// The engine of a `CPortiva`: everything goes to one server.
///
/// An operation has a name here where another engine would do it differently; with several servers, those that name a
/// terminal take its server first. The objects send all other requests themselves, through `Route`. An output changes
/// only on success, except that a timezone set is emptied first.
class CSdkRequestEngine final : public CRequestEngine, private CNodeStatusPoll::CSource {
public:
    /// Whether a user's validity must not end before it begins.
    static constexpr bool kChecksValidity = true;

    /// Whether an unknown door command is refused before it is sent.
    static constexpr bool kChecksGateCommand = true;

    /// What the counts and `CheckEnrollFP` need. They leave the log-in to the server.
    static constexpr CRequirement kToAsk = kAnyone;

    explicit CSdkRequestEngine(const Environment& environment);

    CEventSource& Events() { return m_events; }
    CNodeStatusPoll& StatusPoll() { return m_poll; }

    /// Where a terminal's requests go.
    CRequestTarget& Route() { return m_link; }

    template <class... Arguments>
    CReply Call(ConsoleRequestId id, const Arguments&... arguments) {
        return m_link.Call(id, arguments...);
    }

    /// Opens the link and has the server check the version. The link stays open whatever it answers.
    ResultCode Connect(const std::string& host, std::int32_t port);
    void Disconnect() { m_link.Close(); }

    msg::NetMode GetEncryptMode() const { return m_link.Mode(); }
    void SetEncryptMode(msg::NetMode mode) { m_link.SetMode(mode); }

    // Log-in, options and timezones
    ResultCode CheckAdmin(std::string_view adminId, std::string_view credential, CredentialKind kind);
    ResultCode GetSystemOption(GKDB_SERVEROPTION& options);
    ResultCode SetSystemOption(const GKDB_SERVEROPTION& options);
    ResultCode GetUserPrivilege(std::int32_t privilege, GKDB_PRIVINFO& record);
    ResultCode UpdateUserPrivilege(std::int32_t privilege, const GKDB_PRIVINFO& record);
    ResultCode GetTimezone(NodeId node, GKTimezoneTable& set);
    ResultCode GetTimezone(NodeId node, GKTimezoneTable2& set);
    ResultCode SetTimezone(NodeId node, const GKTimezoneTable& set);
    ResultCode SetTimezone(NodeId node, const GKTimezoneTable2& set);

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
    ResultCode GetUserFPImage(std::string_view userId, std::int32_t finger, const ImageFile& file, ImageSize& size);
    ResultCode SetUserFPImage(std::string_view userId, std::int32_t finger, ImageSize size, std::string_view path);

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
    ResultCode GetValidPrivID(std::int32_t& privilege);
    ResultCode RegisterPrivInfo(const GKDB_PRIVINFO& record);
    ResultCode UpdatePrivInfo(const GKDB_PRIVINFO& record);
    ResultCode DeletePrivInfo(std::int32_t privilege, bool force);
    ResultCode AddUserToPrivUser(std::int32_t privilege, std::string_view userId, TerminalCounts& counts);
    ResultCode RemoveUserFromPrivUser(std::int32_t privilege, std::string_view userId, TerminalCounts& counts);
    ResultCode AddNodeToPrivNode(std::int32_t privilege, NodeId node, TerminalCounts& counts);
    ResultCode RemoveNodeFromPrivNode(std::int32_t privilege, NodeId node, TerminalCounts& counts);

    // Terminals
    ResultCode GetNodeCount(const GKDB_NODEQUERY& query, std::int32_t& count);
    ResultCode GetNodeList(const GKDB_NODEQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode GetNodeInfo(NodeId node, GKDB_NODEINFO& record);
    ResultCode RegisterNodeInfo(const GKDB_NODEINFO& record, const GKSensorSettings& sensor,
                                const GKTerminalSettings& options);
    ResultCode UpdateNodeInfo(NodeId node, const GKDB_NODEINFO& record);
    ResultCode DeleteNodeInfo(NodeId node, bool force);
    ResultCode GetNodeTerminal(NodeId node, GKTerminalSettings2& options);
    ResultCode SetNodeTerminal(NodeId node, const GKTerminalSettings2& options);
    ResultCode AddUserToNode2(NodeId node, std::string_view userId, LinkFlags link, TerminalCounts& counts);
    ResultCode RemoveUserFromNode(NodeId node, std::string_view userId, TerminalCounts& counts);
    ResultCode SetMaster(NodeId node, std::string_view userId, bool master, TerminalCounts& counts);
    ResultCode DeleteSyncInfo(NodeId node, std::string_view userId);
    ResultCode SetNodeCurrentTime(NodeId node, OleDate time);
    ResultCode CaptureFPImage(NodeId node, const ImageFile& file, ImageSize& size);

    // Event logs
    ResultCode GetSystemLogCount(const GKDB_SYSLOGQUERY& query, std::int32_t& count);
    ResultCode GetSystemLogList(const GKDB_SYSLOGQUERY& query, ListWindow window, RowBlock& rows);
    ResultCode GetSystemEventLog(std::int32_t logIndex, GKDB_SYSLOGINFO& entry);
    ResultCode DeleteSystemEventLog(OleDate from, OleDate to);
    ResultCode GetLoginLogCount(const GKDB_LOGINLOGQUERY& query, std::int32_t scope, std::int32_t& count);
    ResultCode GetLoginLogList(const GKDB_LOGINLOGQUERY& query, std::int32_t scope, ListWindow window, RowBlock& rows);
    ResultCode GetLoginLogListAfterChecked(const GKDB_LOGINLOGQUERY& query, std::int32_t checked, ListWindow window,
                                           RowBlock& rows);
    ResultCode GetLoginEventLog(std::int32_t logIndex, GKDB_LOGINLOGINFO& entry);
    ResultCode DeleteLoginEventLog(OleDate from, OleDate to);

private:
    bool OpenLink(const std::string& host, std::uint16_t port);

    bool IsBusy() const override { return m_link.IsWaiting(); }
    ResultCode FetchNodeStates(std::vector<PolledNode>& nodes) override;
    void OnNodeChanged(const PolledNode& node) override;

    CEventSource m_events;
    CSdkLink m_link;
    CNodeStatusPoll m_poll;
};

}  // namespace gk::sdk
