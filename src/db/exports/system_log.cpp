#include <fmt/format.h>

#include "db/api/logs.h"
#include "db/lists/log_lists.h"

namespace gk::db {
namespace {

template <class Event>
Fields EventFields() {
    Fields fields = {Column("logtime", &Event::logtime),     Column("userid", &Event::userid, FieldType::UserId),
                     Column("source", &Event::source),       Column("category", &Event::category),
                     Column("logaction", &Event::logaction), Column("result", &Event::result),
                     Column("detail", &Event::detail)};
    if constexpr (requires { &Event::source2; }) fields.push_back(Column("source2", &Event::source2));
    return fields;
}

template <class Event>
ResultCode WriteEvent(GKDB_HANDLE handle, const Event* event, GKDB_ERRORINFO* error, std::int32_t commit) {
    FailureNote note = {.unexpectedOnly = true};
    if (event) {
        note.subject = fmt::format("WriteSystemEventLog..User[{}]..Action[{}]..Detail[{}]", event->userid,
                                   static_cast<std::int32_t>(event->logaction), event->detail);
    }
    return Write(handle, error, commit, note, [&](const CStore& store) {
        store.Insert(HVGK_SYSTEMLOG, store.Values(EventFields<Event>(), Required(event)));
    });
}

template <class Event>
ResultCode ReadEvent(GKDB_HANDLE handle, std::int32_t logindex, Event* event, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_SYSTEMLOG, EventFields<Event>(), {{"logindex", logindex}}, event);
        event->logindex = logindex;
    });
}

}  // namespace

ResultCode GKDB_WriteSystemEventLog(GKDB_HANDLE handle, const GKDB_SYSLOGINFO* event, GKDB_ERRORINFO* error,
                                    std::int32_t commit) {
    return WriteEvent(handle, event, error, commit);
}

ResultCode GKDB_GetSystemEventLog(GKDB_HANDLE handle, std::int32_t logindex, GKDB_SYSLOGINFO* event,
                                  GKDB_ERRORINFO* error) {
    return ReadEvent(handle, logindex, event, error);
}

ResultCode GKDB_WriteSystemEventLogENT(GKDB_HANDLE handle, const GKDB_SYSLOGINFOENT* event, GKDB_ERRORINFO* error,
                                       std::int32_t commit) {
    return WriteEvent(handle, event, error, commit);
}

ResultCode GKDB_GetSystemEventLogENT(GKDB_HANDLE handle, std::int32_t logindex, GKDB_SYSLOGINFOENT* event,
                                     GKDB_ERRORINFO* error) {
    return ReadEvent(handle, logindex, event, error);
}

ResultCode GKDB_DeleteSystemEventLog(GKDB_HANDLE handle, OleDate from, OleDate to, GKDB_ERRORINFO* error,
                                     std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        store.Connection().Execute(DeleteStatement(HVGK_SYSTEMLOG, Between("logtime", from, to)));
    });
}

ResultCode GKDB_GetSystemEventLogCount(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t* count,
                                       GKDB_ERRORINFO* error) {
    return CountList(handle, SystemLogList(query), count, error);
}

ResultCode GKDB_OpenSystemEventLogList(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t* count,
                                       GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, SystemLogList(query), count, list, error);
}

ResultCode GKDB_GetSystemEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                      GKDB_SYSLOGLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::SystemLog, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetSystemEventLogListEx(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t start,
                                        std::int32_t max, GKDB_SYSLOGLISTROW* rows, std::int32_t* fetched,
                                        GKDB_ERRORINFO* error) {
    return ReadList(handle, SystemLogList(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_CloseSystemEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

ResultCode GKDB_GetSystemEventLogCountENT(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t* count,
                                          GKDB_ERRORINFO* error) {
    return CountList(handle, SystemLogListENT(query), count, error);
}

ResultCode GKDB_OpenSystemEventLogListENT(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t* count,
                                          GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, SystemLogListENT(query), count, list, error);
}

ResultCode GKDB_GetSystemEventLogListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                         GKDB_SYSLOGLISTROWENT* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::SystemLogENT, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetSystemEventLogListExENT(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t start,
                                           std::int32_t max, GKDB_SYSLOGLISTROWENT* rows, std::int32_t* fetched,
                                           GKDB_ERRORINFO* error) {
    return ReadList(handle, SystemLogListENT(query), {start, max, rows, fetched}, error);
}

}  // namespace gk::db
