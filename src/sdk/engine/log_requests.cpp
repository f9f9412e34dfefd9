#include "sdk/engine/sdk_request_engine.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {

ResultCode CSdkRequestEngine::GetSystemLogCount(const GKDB_SYSLOGQUERY& query, std::int32_t& count) {
    return Call(PVREQ_GET_SYSTEM_LOG_COUNT, query).Read(count);
}

ResultCode CSdkRequestEngine::GetSystemLogList(const GKDB_SYSLOGQUERY& query, ListWindow window, RowBlock& rows) {
    return FetchRows(SystemLogLayout(query.listtype), window, ChunkBytes(), rows,
                     [&](ListWindow part) { return Call(PVREQ_GET_SYSTEM_LOG_LIST, query, part); });
}

ResultCode CSdkRequestEngine::GetSystemEventLog(std::int32_t logIndex, GKDB_SYSLOGINFO& entry) {
    return Call(PVREQ_GET_SYSTEM_EVENT_LOG, logIndex).Read(entry);
}

ResultCode CSdkRequestEngine::DeleteSystemEventLog(OleDate from, OleDate to) {
    return Call(PVREQ_DELETE_SYSTEM_EVENT_LOG, from, to).Result();
}

ResultCode CSdkRequestEngine::GetLoginLogCount(const GKDB_LOGINLOGQUERY& query, std::int32_t scope,
                                               std::int32_t& count) {
    return Call(PVREQ_GET_LOGIN_LOG_COUNT, query, AsBytes(scope)).Read(count);
}

ResultCode CSdkRequestEngine::GetLoginLogList(const GKDB_LOGINLOGQUERY& query, std::int32_t scope, ListWindow window,
                                              RowBlock& rows) {
    return FetchRows(LoginLogLayout(query.listtype), window, ChunkBytes(), rows,
                     [&](ListWindow part) { return Call(PVREQ_GET_LOGIN_LOG_LIST, query, part, AsUnsigned(scope)); });
}

ResultCode CSdkRequestEngine::GetLoginLogListAfterChecked(const GKDB_LOGINLOGQUERY& query, std::int32_t checked,
                                                          ListWindow window, RowBlock& rows) {
    if (query.listtype > LoginLogListType::WithChecked) return GKPVAPI_ERROR_INVALIDPARAMETER;
    return FetchRows(LoginLogLayout(query.listtype), window, ChunkBytes(), rows, [&](ListWindow part) {
        return Call(PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED, query, part, checked);
    });
}

ResultCode CSdkRequestEngine::GetLoginEventLog(std::int32_t logIndex, GKDB_LOGINLOGINFO& entry) {
    return Call(PVREQ_GET_LOGIN_EVENT_LOG, logIndex).Read(entry);
}

ResultCode CSdkRequestEngine::DeleteLoginEventLog(OleDate from, OleDate to) {
    return Call(PVREQ_DELETE_LOGIN_EVENT_LOG, from, to).Result();
}

}  // namespace gk::sdk
