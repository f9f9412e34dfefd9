#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/server_records.h"

// The servers of a multi-server installation. Their rows come with the database: registering one fills its row.

namespace gk::db {
extern "C" {

GK_EXPORT ResultCode GKDB_RegisterServerInfo(GKDB_HANDLE handle, const GKDB_SERVERINFO* server, GKDB_ERRORINFO* error,
                                             std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateServerInfo(GKDB_HANDLE handle, std::int32_t serverid, const GKDB_SERVERINFO* server,
                                           GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetServerInfo(GKDB_HANDLE handle, std::int32_t serverid, GKDB_SERVERINFO* server,
                                        GKDB_ERRORINFO* error);

/// With force its links and queue rows go too, but not its terminals. Without, a link gives
/// `GKDBSVR_ERR_TERMINALUSER_EXIST`.
GK_EXPORT ResultCode GKDB_DeleteServerInfo(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t force,
                                           GKDB_ERRORINFO* error, std::int32_t commit);

// Every server, by id.
GK_EXPORT ResultCode GKDB_GetServerCount(GKDB_HANDLE handle, std::int32_t* count, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenServerList(GKDB_HANDLE handle, std::int32_t* count, GKDB_LISTHANDLE* list,
                                         GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetServerList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                        GKDB_SERVERLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetServerListEx(GKDB_HANDLE handle, std::int32_t start, std::int32_t max,
                                          GKDB_SERVERLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CloseServerList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
