#include "protocol/terminal_model.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/rows/layouts.h"

// Privileges and event logs, which are a matter of the database alone.

namespace gk::sdk {
namespace {

ResultCode AllowDuplicate(ResultCode code) {
    return code == GKDBSVR_ERR_DATA_DUPLICATED ? kOk : code;
}

ResultCode PrivilegeExists(const CSharedDatabase& database, std::int32_t privilege) {
    GKDB_PRIVINFO record;
    return database.Read(record, db::GKDB_GetPrivInfoENT, privilege);
}

ResultCode UserExists(const CSharedDatabase& database, const char* userId) {
    std::int32_t exists = 0;
    const ResultCode code = database.Read(exists, db::GKDB_CheckUserExist, userId, db::kAnyNode);
    if (code != kOk) return code;
    return exists ? kOk : GKSERVER_ERROR_NOUSER;
}

}  // namespace

ResultCode CEntRequestEngine::GetPrivCount(const GKDB_PRIVQUERY& query, std::int32_t& count) {
    return m_database.Read(count, db::GKDB_GetPrivCountENT, &query);
}

ResultCode CEntRequestEngine::GetPrivList(const GKDB_PRIVQUERY& query, ListWindow window, RowBlock& rows) {
    return m_database.List(&PrivilegeLayoutENT(), window, rows, db::GKDB_GetPrivListExENT, query);
}

ResultCode CEntRequestEngine::GetPrivInfo(std::int32_t privilege, GKDB_PRIVINFO& record) {
    return m_database.Read(record, db::GKDB_GetPrivInfoENT, privilege);
}

ResultCode CEntRequestEngine::UpdateUserPrivilege(std::int32_t privilege, const GKDB_PRIVINFO& record) {
    return m_database.Write(db::GKDB_UpdatePrivInfoENT, privilege, &record);
}

ResultCode CEntRequestEngine::GetValidPrivID(std::int32_t& privilege) {
    return m_database.Read(privilege, db::GKDB_GetValidPrivIDENT);
}

ResultCode CEntRequestEngine::RegisterPrivInfo(const GKDB_PRIVINFO& record) {
    return m_database.Write(db::GKDB_RegisterPrivInfoENT, &record);
}

ResultCode CEntRequestEngine::UpdatePrivInfo(const GKDB_PRIVINFO& record) {
    return UpdateUserPrivilege(record.privid, record);
}

ResultCode CEntRequestEngine::DeletePrivInfo(std::int32_t privilege, bool force) {
    return m_database.Write(db::GKDB_DeletePrivInfoENT, privilege, force ? db::kForce : db::kNoForce);
}

ResultCode CEntRequestEngine::AddUserToPrivUser(std::int32_t privilege, std::string_view userId, TerminalCounts&) {
    if (!HasScope(privilege)) return GKSERVER_ERROR_INVALID_NODEID;
    // A scope is only of a privilege and of users who exist, or one registered later under that id would inherit it.
    // They are checked after the addition, whose transaction keeps the other servers' writers out until it ends.
    const std::string user(userId);
    ResultCode result = AllowDuplicate(m_database.Call(db::GKDB_AddPrivUserENT, privilege, user.c_str()));
    if (result == kOk) result = PrivilegeExists(m_database, privilege);
    if (result == kOk) result = UserExists(m_database, user.c_str());
    return m_database.End(result);
}

ResultCode CEntRequestEngine::RemoveUserFromPrivUser(std::int32_t privilege, std::string_view userId, TerminalCounts&) {
    if (!HasScope(privilege)) return GKSERVER_ERROR_RESERVEDPRIVILEGE;
    return m_database.Write(db::GKDB_DeletePrivUserENT, privilege, std::string(userId).c_str());
}

ResultCode CEntRequestEngine::AddNodeToPrivNode(std::int32_t privilege, ServerId server, NodeId node, TerminalCounts&) {
    if (!HasScope(privilege) || !IsValidNodeId(node)) return GKSERVER_ERROR_INVALID_NODEID;
    ResultCode result = AllowDuplicate(m_database.Call(db::GKDB_AddPrivNodeENT, privilege, server, node));
    if (result == kOk) result = PrivilegeExists(m_database, privilege);
    return m_database.End(result);
}

ResultCode CEntRequestEngine::RemoveNodeFromPrivNode(std::int32_t privilege, ServerId server, NodeId node,
                                                     TerminalCounts&) {
    if (!HasScope(privilege)) return GKSERVER_ERROR_RESERVEDPRIVILEGE;
    return m_database.Write(db::GKDB_DeletePrivNodeENT, privilege, server, node);
}

ResultCode CEntRequestEngine::WriteSystemLog(GKDB_SYSLOGINFOENT entry) {
    if (entry.result == GKDBSVR_ERR_USER_EXIST || entry.result == GKDBSVR_ERR_TERMINALUSER_EXIST) return kOk;
    entry.logtime = Clock().LocalNow();
    entry.userid = m_operatorId;
    return m_database.Write(db::GKDB_WriteSystemEventLogENT, &entry);
}

ResultCode CEntRequestEngine::GetSystemLogCount(const GKDB_SYSLOGQUERY& query, std::int32_t& count) {
    return m_database.Read(count, db::GKDB_GetSystemEventLogCountENT, &query);
}

ResultCode CEntRequestEngine::GetSystemLogList(const GKDB_SYSLOGQUERY& query, ListWindow window, RowBlock& rows) {
    return m_database.List(SystemLogLayoutENT(query.listtype), window, rows, db::GKDB_GetSystemEventLogListExENT,
                           query);
}

ResultCode CEntRequestEngine::GetSystemEventLog(std::int32_t logIndex, GKDB_SYSLOGINFOENT& entry) {
    return m_database.Read(entry, db::GKDB_GetSystemEventLogENT, logIndex);
}

ResultCode CEntRequestEngine::DeleteSystemEventLog(OleDate from, OleDate to) {
    return m_database.Write(db::GKDB_DeleteSystemEventLog, from, to);
}

ResultCode CEntRequestEngine::GetLoginLogCount(const GKDB_LOGINLOGQUERY& query, std::int32_t /*scope*/,
                                               std::int32_t& count) {
    return m_database.Read(count, db::GKDB_GetLoginEventLogCountENT, &query);
}

ResultCode CEntRequestEngine::GetLoginLogList(const GKDB_LOGINLOGQUERY& query, std::int32_t /*scope*/,
                                              ListWindow window, RowBlock& rows) {
    return ListLoginLog(query, std::nullopt, window, rows);
}

ResultCode CEntRequestEngine::GetLoginLogListAfterChecked(const GKDB_LOGINLOGQUERY& query, std::int32_t checked,
                                                          ListWindow window, RowBlock& rows) {
    return ListLoginLog(query, checked, window, rows);
}

ResultCode CEntRequestEngine::ListLoginLog(const GKDB_LOGINLOGQUERY& query, std::optional<std::int32_t> mark,
                                           ListWindow window, RowBlock& rows) {
    return m_database.List(LoginLogLayoutENT(query.listtype), window, rows,
                           [&](db::GKDB_HANDLE handle, ListWindow part, void* to, std::int32_t* fetched) {
                               return db::GKDB_GetLoginEventLogListExENT(handle, &query, part.first, part.count, to,
                                                                         fetched, mark.has_value(), mark.value_or(0),
                                                                         nullptr);
                           });
}

ResultCode CEntRequestEngine::GetLoginEventLog(std::int32_t logIndex, GKDB_LOGINLOGINFOENT& entry) {
    return m_database.Read(entry, db::GKDB_GetLoginEventLogENT, logIndex);
}

ResultCode CEntRequestEngine::DeleteLoginEventLog(OleDate from, OleDate to) {
    return m_database.Write(db::GKDB_DeleteLoginEventLog, from, to);
}

}  // namespace gk::sdk
