#pragma once

#include "protocol/option_records.h"
#include "sdk/apb_zone_info.h"
#include "sdk/basic_portiva.h"
#include "sdk/events.h"
#include "sdk/group_info.h"
#include "sdk/host.h"
#include "sdk/login_event_log.h"
#include "sdk/message_info.h"
#include "sdk/node_info.h"
#include "sdk/priv_info.h"
#include "sdk/system_event_log.h"
#include "sdk/user_info.h"

namespace gk::sdk {

extern template class GK_EXPORT CBasicPortiva<CSdkRequestEngine, GKDB_SERVEROPTION, CPortivaEvents>;

/// The top object of the client library: one connection to a server, and one operator's log-in.
///
///     const auto portiva = std::make_shared<CPortiva>(Environment{.host = host, .home = home});
///     portiva->ConnectToServer("127.0.0.1", 7331);
///     portiva->CheckAdmin("0001", password, CredentialKind::Password);
///     const std::int32_t users = portiva->get_UserInfo()->get_UserCount();
///
/// It belongs to one thread, with all its children. `CClientObject` tells how members report, `CBasicPortiva` and
/// `CTimezoneEditor` hold more of them, and docs/sdk.md is the guide. Destroying it closes the connection; children and
/// rows may outlive it.
class GK_EXPORT CPortiva final : public CBasicPortiva<CSdkRequestEngine, GKDB_SERVEROPTION, CPortivaEvents> {
public:
    explicit CPortiva(const Environment& environment);

    const TypeInfo& GetTypeInfo() const override;

    /// Closes any earlier connection first. `GKSERVER_ERROR_ADMINNOTFOUND` and `GKSERVER_ERROR_USERNOTFOUND` mean a
    /// first run: the connection is open, and the options and the first administrator can be stored without a log-in.
    ResultCode ConnectToServer(TextArgument address, std::int32_t port);

    /// Also logs out and ends a first run.
    ResultCode Disconnect();

    std::string get_ServerAddress() const { return m_address; }
    std::int32_t get_PortNumber() const { return m_port; }

    /// The same as `nLoginPrivID`.
    std::int32_t get_LoginPrivilege() const { return get_nLoginPrivID(); }

    // Each read makes a new object, with an empty record and query.
    std::shared_ptr<CUserInfo> get_UserInfo();
    std::shared_ptr<CGroupInfo> get_GroupInfo();
    std::shared_ptr<CNodeInfo> get_NodeInfo();
    std::shared_ptr<CLoginEventLog> get_LoginEventLog();
    std::shared_ptr<CSystemEventLog> get_SystemEventLog();
    std::shared_ptr<CPrivInfo> get_PrivInfo();
    std::shared_ptr<CApbZoneInfo> get_ApbZoneInfo();
    std::shared_ptr<CMessageInfo> get_MessageInfo();

    /// Has the server push its events. Stopping them also ends `StartGetNodeStatusEx`.
    ResultCode StartRealtimeEvent();
    ResultCode StopRealtimeEvent();

    /// Has the server copy its database to an absolute path on its own machine.
    ResultCode ManualBackup(TextArgument path);

    // The options that only a single server has.
    std::int32_t get_UseAutoBackup() const { return m_options.use_autobackup; }
    void put_UseAutoBackup(std::int32_t use) { m_options.use_autobackup = use; }
    std::int32_t get_BackupCycle() const { return m_options.backup_cycle; }
    void put_BackupCycle(std::int32_t days) { m_options.backup_cycle = days; }
    std::int32_t get_BackupTime() const { return m_options.backup_time; }
    void put_BackupTime(std::int32_t hour) { m_options.backup_time = hour; }
    std::string get_BackupPath() const { return m_options.backup_path.String(); }
    void put_BackupPath(TextArgument path) { path.StoreIn(m_options.backup_path); }
    LogTextMode get_UseAutoLogText() const { return m_options.use_autologtext; }
    void put_UseAutoLogText(LogTextMode mode) { m_options.use_autologtext = mode; }
    LogTextMode get_UseAutoLogTextExt() const { return get_UseAutoLogText(); }
    void put_UseAutoLogTextExt(LogTextMode mode) { put_UseAutoLogText(mode); }
    std::string get_LogTextPath() const { return m_options.logtext_path.String(); }
    void put_LogTextPath(TextArgument path) { path.StoreIn(m_options.logtext_path); }
    std::int32_t get_MaxAuthCnt() const { return m_options.max_auth_count; }
    void put_MaxAuthCnt(std::int32_t count) { m_options.max_auth_count = count; }
    std::int32_t get_nApbOpt() const { return m_options.apb_option; }
    void put_nApbOpt(std::int32_t option) { m_options.apb_option = option; }

    /// Reads the server's timezones into the first or the second set.
    ResultCode GetTimezone();
    ResultCode GetTimezone2();

    /// Makes the set the server's. Only for operators of privilege 1. A set that was neither read nor filled gives
    /// `GKPVAPI_ERROR_INVALIDPARAMETER`.
    ResultCode SetTimezone();
    ResultCode SetTimezone2();

    /// Reads the minute table of a terminal, or of the server for node 0.
    ResultCode GetTZMinuteSet(NodeId node);

    /// Has the server send its minute table to a terminal. For node 0 it stores this object's, like `SetTimezone`.
    ResultCode SetTZMinuteSet(NodeId node);

    /// The bytes of the `GKTZMinuteTable`. A put with fewer is ignored.
    std::vector<std::int8_t> get_TZMinSet() const;
    void put_TZMinSet(std::span<const std::int8_t> table);

    /// The same without the version: its `limits`.
    Bytes get_TZMinValue() const;
    void put_TZMinValue(ByteSpan limits);

private:
    GKTZMinuteTable Minutes() const { return m_minutes.value_or(GKTZMinuteTable()); }

    std::string m_address;
    std::int32_t m_port = 0;
    std::optional<GKTZMinuteTable> m_minutes;  ///< Nothing until it is read or filled.
};

}  // namespace gk::sdk
