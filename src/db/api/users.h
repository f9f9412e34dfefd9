#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/user_lists.h"
#include "protocol/user_records.h"

namespace gk::db {
extern "C" {

/// A card that somebody holds gives `GKDBSVR_ERR_RFID_EXIST`. The group is not checked.
GK_EXPORT ResultCode GKDB_RegisterUserInfo(GKDB_HANDLE handle, const GKDB_USERREGINFO* record, GKDB_ERRORINFO* error,
                                           std::int32_t commit);

/// Changes everything but the id, which must equal the record's, and the zone. Also `GKDBSVR_ERR_RFID_EXIST` and
/// `GKDBSVR_ERR_GROUP_NOTEXIST`.
GK_EXPORT ResultCode GKDB_UpdateUserInfo(GKDB_HANDLE handle, const char* userid, const GKDB_USERINFO* user,
                                         GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateUserApbInfo(GKDB_HANDLE handle, const char* userid, std::int32_t zoneid,
                                            GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateUserFPInfo(GKDB_HANDLE handle, const char* userid, const GKDB_USERFPINFO* fingerprint,
                                           GKDB_ERRORINFO* error, std::int32_t commit);

/// Counts that exceed the record's data are refused.
GK_EXPORT ResultCode GKDB_UpdateUserImage(GKDB_HANDLE handle, const char* userid, const GKDB_USERIMAGE* image,
                                          GKDB_ERRORINFO* error, std::int32_t commit);

/// With force the user's links and update-list rows go too. Without, a link gives `GKDBSVR_ERR_TERMINALUSER_EXIST`.
/// Queue rows, scopes, messages and events stay.
GK_EXPORT ResultCode GKDB_DeleteUserInfo(GKDB_HANDLE handle, const char* userid, std::int32_t force,
                                         GKDB_ERRORINFO* error, std::int32_t commit);

GK_EXPORT ResultCode GKDB_GetUserInfo(GKDB_HANDLE handle, const char* userid, GKDB_USERINFO* user,
                                      GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUserAPBStatus(GKDB_HANDLE handle, const char* userid, std::int32_t* zoneid,
                                           GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUserFPInfo(GKDB_HANDLE handle, const char* userid, GKDB_USERFPINFO* fingerprint,
                                        GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUserImage(GKDB_HANDLE handle, const char* userid, GKDB_USERIMAGE* image,
                                       GKDB_ERRORINFO* error);

/// Whether the user is linked to the terminal or, with `kAnyNode`, exists at all.
GK_EXPORT ResultCode GKDB_CheckUserExist(GKDB_HANDLE handle, const char* userid, std::int32_t nodeid,
                                         std::int32_t* exists, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CheckUserExistENT(GKDB_HANDLE handle, const char* userid, std::int32_t serverid,
                                            std::int32_t nodeid, std::int32_t* exists, GKDB_ERRORINFO* error);

/// The first free number from `start` on, in as many digits as the configured length; `length` is not used. `userid`
/// must have room for those and a terminator.
GK_EXPORT ResultCode GKDB_GetValidUserID(GKDB_HANDLE handle, const char* start, std::int32_t length, char* userid,
                                         GKDB_ERRORINFO* error);

/// How many users are administrators.
GK_EXPORT ResultCode GKDB_GetMasterUserCountENT(GKDB_HANDLE handle, std::int32_t* count, GKDB_ERRORINFO* error);

/// The terminal of the user's latest successful access.
GK_EXPORT ResultCode GKDB_GetLatestLogUserInTerminal(GKDB_HANDLE handle, const char* userid, std::int32_t* nodeid,
                                                     GKDB_ERRORINFO* error);

// The layout of `rows` depends on the list type; see `UserListType`.
GK_EXPORT ResultCode GKDB_GetUserCount(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                       GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenUserList(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                       GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                      void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUserListEx(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start,
                                        std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CloseUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_GetUserCountENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                          GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenUserListENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                          GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUserListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                         void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUserListExENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start,
                                           std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);

// The lists for operators whose privilege has a scope. Only the search type decides whether the scope applies.
GK_EXPORT ResultCode GKDB_GetPrivUserCount(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                           GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenPrivUserList(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                           GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                          std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivUserListEx(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start,
                                            std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_ClosePrivUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_GetPrivUserCountENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                              GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenPrivUserListENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                              GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivUserListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                             std::int32_t max, void* rows, std::int32_t* fetched,
                                             GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivUserListExENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start,
                                               std::int32_t max, void* rows, std::int32_t* fetched,
                                               GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_ClosePrivUserListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
