#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/login_log_lists.h"
#include "protocol/login_log_records.h"
#include "protocol/system_log_records.h"

// The two event logs. User ids are stored whatever their length, and a null query lists every event, newest first.

namespace gk::db {
extern "C" {

GK_EXPORT ResultCode GKDB_WriteSystemEventLog(GKDB_HANDLE handle, const GKDB_SYSLOGINFO* event, GKDB_ERRORINFO* error,
                                              std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetSystemEventLog(GKDB_HANDLE handle, std::int32_t logindex, GKDB_SYSLOGINFO* event,
                                            GKDB_ERRORINFO* error);

/// Both ends belong to the range. Serves a multi-server database too.
GK_EXPORT ResultCode GKDB_DeleteSystemEventLog(GKDB_HANDLE handle, OleDate from, OleDate to, GKDB_ERRORINFO* error,
                                               std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetSystemEventLogCount(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t* count,
                                                 GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenSystemEventLogList(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t* count,
                                                 GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetSystemEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                                std::int32_t max, GKDB_SYSLOGLISTROW* rows, std::int32_t* fetched,
                                                GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetSystemEventLogListEx(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query, std::int32_t start,
                                                  std::int32_t max, GKDB_SYSLOGLISTROW* rows, std::int32_t* fetched,
                                                  GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CloseSystemEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_WriteSystemEventLogENT(GKDB_HANDLE handle, const GKDB_SYSLOGINFOENT* event,
                                                 GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetSystemEventLogENT(GKDB_HANDLE handle, std::int32_t logindex, GKDB_SYSLOGINFOENT* event,
                                               GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetSystemEventLogCountENT(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query,
                                                    std::int32_t* count, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenSystemEventLogListENT(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query,
                                                    std::int32_t* count, GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetSystemEventLogListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                                   std::int32_t max, GKDB_SYSLOGLISTROWENT* rows, std::int32_t* fetched,
                                                   GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetSystemEventLogListExENT(GKDB_HANDLE handle, const GKDB_SYSLOGQUERY* query,
                                                     std::int32_t start, std::int32_t max, GKDB_SYSLOGLISTROWENT* rows,
                                                     std::int32_t* fetched, GKDB_ERRORINFO* error);

/// An event that is stored already gives `GKDBSVR_ERR_DATA_DUPLICATED`. With `kLeaveOpen` that leaves the other pending
/// events intact, so one thread can write a batch and commit it once.
GK_EXPORT ResultCode GKDB_WriteLoginEventLog(GKDB_HANDLE handle, const GKDB_LOGINLOGINFO* event, GKDB_ERRORINFO* error,
                                             std::int32_t commit);

/// Writes to the attendance database. An id of more than 6 characters or a function number of more than one is cut.
GK_EXPORT ResultCode GKDB_WriteLoginEventLogD(GKDB_HANDLE handle, const GKDB_LOGINLOGINFO* event, GKDB_ERRORINFO* error,
                                              std::int32_t commit);

/// Leaves `reserved` empty.
GK_EXPORT ResultCode GKDB_GetLoginEventLog(GKDB_HANDLE handle, std::int32_t logindex, GKDB_LOGINLOGINFO* event,
                                           GKDB_ERRORINFO* error);

/// Both ends belong to the range. Serves a multi-server database too.
GK_EXPORT ResultCode GKDB_DeleteLoginEventLog(GKDB_HANDLE handle, OleDate from, OleDate to, GKDB_ERRORINFO* error,
                                              std::int32_t commit);

// The layout of `rows` depends on the list type; see `LoginLogListType`. Under SQL Server a `privid` that has a scope
// limits the events to its users and needs `InScope`. On a file database that list type is served as `WithTerminal`,
// and the query is changed to say so.
GK_EXPORT ResultCode GKDB_GetLoginEventLogCount(GKDB_HANDLE handle, GKDB_LOGINLOGQUERY* query, std::int32_t* count,
                                                std::uint32_t privid, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenLoginEventLogList(GKDB_HANDLE handle, GKDB_LOGINLOGQUERY* query, std::int32_t* count,
                                                GKDB_LISTHANDLE* list, std::uint32_t privid, GKDB_ERRORINFO* error);

/// With `mark`, sets `Checked` of the fetched events to `checked` and commits; if it cannot, it rolls back and fails.
GK_EXPORT ResultCode GKDB_GetLoginEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                               std::int32_t max, void* rows, std::int32_t* fetched, std::int32_t mark,
                                               std::int32_t checked, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetLoginEventLogListEx(GKDB_HANDLE handle, GKDB_LOGINLOGQUERY* query, std::int32_t start,
                                                 std::int32_t max, void* rows, std::int32_t* fetched,
                                                 const std::uint32_t* privid, std::int32_t mark, std::int32_t checked,
                                                 GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CloseLoginEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_WriteLoginEventLogENT(GKDB_HANDLE handle, const GKDB_LOGINLOGINFOENT* event,
                                                GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetLoginEventLogENT(GKDB_HANDLE handle, std::int32_t logindex, GKDB_LOGINLOGINFOENT* event,
                                              GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetLoginEventLogCountENT(GKDB_HANDLE handle, const GKDB_LOGINLOGQUERY* query,
                                                   std::int32_t* count, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenLoginEventLogListENT(GKDB_HANDLE handle, const GKDB_LOGINLOGQUERY* query,
                                                   std::int32_t* count, GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetLoginEventLogListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                                  std::int32_t max, void* rows, std::int32_t* fetched,
                                                  std::int32_t mark, std::int32_t checked, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetLoginEventLogListExENT(GKDB_HANDLE handle, const GKDB_LOGINLOGQUERY* query,
                                                    std::int32_t start, std::int32_t max, void* rows,
                                                    std::int32_t* fetched, std::int32_t mark, std::int32_t checked,
                                                    GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
