#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/privilege_records.h"

// Operators' privileges, and the terminals and users in the scope of each.

namespace gk::db {
extern "C" {

/// The new privilege has an empty scope: rows of its number that no privilege owned are removed.
GK_EXPORT ResultCode GKDB_RegisterPrivInfo(GKDB_HANDLE handle, const GKDB_PRIVINFO* privilege, GKDB_ERRORINFO* error,
                                           std::int32_t commit);

/// Those of users and guests cannot be changed. The record's own id must not be 0, but is not stored.
GK_EXPORT ResultCode GKDB_UpdatePrivInfo(GKDB_HANDLE handle, std::int32_t privid, const GKDB_PRIVINFO* privilege,
                                         GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetPrivInfo(GKDB_HANDLE handle, std::int32_t privid, GKDB_PRIVINFO* privilege,
                                      GKDB_ERRORINFO* error);

/// Its holders become plain users. With force its scope goes too; without, a scope gives `GKDBSVR_ERR_PRIVSCOPE_EXIST`.
GK_EXPORT ResultCode GKDB_DeletePrivInfo(GKDB_HANDLE handle, std::int32_t privid, std::int32_t force,
                                         GKDB_ERRORINFO* error, std::int32_t commit);

/// The lowest free id that an operator may define.
GK_EXPORT ResultCode GKDB_GetValidPrivID(GKDB_HANDLE handle, std::int32_t* privid, GKDB_ERRORINFO* error);

/// Both leave the transaction open.
GK_EXPORT ResultCode GKDB_AddPrivNode(GKDB_HANDLE handle, std::int32_t privid, std::int32_t nodeid,
                                      GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_AddPrivUser(GKDB_HANDLE handle, std::int32_t privid, const char* userid,
                                      GKDB_ERRORINFO* error);

/// Whether the terminal or the user is in the privilege's scope: `inScope` becomes 1 or 0.
GK_EXPORT ResultCode GKDB_CheckPrivNode(GKDB_HANDLE handle, std::int32_t privid, std::int32_t nodeid,
                                        std::int32_t* inScope, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CheckPrivUser(GKDB_HANDLE handle, std::int32_t privid, const char* userid,
                                        std::int32_t* inScope, GKDB_ERRORINFO* error);

/// 0 matches every privilege or every terminal.
GK_EXPORT ResultCode GKDB_DeletePrivNode(GKDB_HANDLE handle, std::int32_t privid, std::int32_t nodeid,
                                         GKDB_ERRORINFO* error, std::int32_t commit);

/// 0 matches every privilege. An empty user id is refused.
GK_EXPORT ResultCode GKDB_DeletePrivUser(GKDB_HANDLE handle, std::int32_t privid, const char* userid,
                                         GKDB_ERRORINFO* error, std::int32_t commit);

// The privileges that have a scope, by id. The query is required.
GK_EXPORT ResultCode GKDB_GetPrivCount(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count,
                                       GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenPrivList(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count,
                                       GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                      GKDB_PRIVLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivListEx(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t start,
                                        std::int32_t max, GKDB_PRIVLISTROW* rows, std::int32_t* fetched,
                                        GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_ClosePrivList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_RegisterPrivInfoENT(GKDB_HANDLE handle, const GKDB_PRIVINFO* privilege, GKDB_ERRORINFO* error,
                                              std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdatePrivInfoENT(GKDB_HANDLE handle, std::int32_t privid, const GKDB_PRIVINFO* privilege,
                                            GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetPrivInfoENT(GKDB_HANDLE handle, std::int32_t privid, GKDB_PRIVINFO* privilege,
                                         GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_DeletePrivInfoENT(GKDB_HANDLE handle, std::int32_t privid, std::int32_t force,
                                            GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetValidPrivIDENT(GKDB_HANDLE handle, std::int32_t* privid, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_AddPrivNodeENT(GKDB_HANDLE handle, std::int32_t privid, std::int32_t serverid,
                                         std::int32_t nodeid, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_AddPrivUserENT(GKDB_HANDLE handle, std::int32_t privid, const char* userid,
                                         GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_DeletePrivNodeENT(GKDB_HANDLE handle, std::int32_t privid, std::int32_t serverid,
                                            std::int32_t nodeid, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_DeletePrivUserENT(GKDB_HANDLE handle, std::int32_t privid, const char* userid,
                                            GKDB_ERRORINFO* error, std::int32_t commit);

// Every privilege, by id.
GK_EXPORT ResultCode GKDB_GetPrivCountENT(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count,
                                          GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenPrivListENT(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count,
                                          GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                         GKDB_PRIVLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivListExENT(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t start,
                                           std::int32_t max, GKDB_PRIVLISTROW* rows, std::int32_t* fetched,
                                           GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_ClosePrivListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
