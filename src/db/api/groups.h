#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/group_records.h"

namespace gk::db {
extern "C" {

GK_EXPORT ResultCode GKDB_RegisterGroupInfo(GKDB_HANDLE handle, const GKDB_GROUPINFO* group, GKDB_ERRORINFO* error,
                                            std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateGroupInfo(GKDB_HANDLE handle, std::int32_t groupid, const GKDB_GROUPINFO* group,
                                          GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetGroupInfo(GKDB_HANDLE handle, std::int32_t groupid, GKDB_GROUPINFO* group,
                                       GKDB_ERRORINFO* error);

/// With force its members leave it. Without, a member gives `GKDBSVR_ERR_USER_EXIST`.
GK_EXPORT ResultCode GKDB_DeleteGroupInfo(GKDB_HANDLE handle, std::int32_t groupid, std::int32_t force,
                                          GKDB_ERRORINFO* error, std::int32_t commit);

GK_EXPORT ResultCode GKDB_GetGroupCount(GKDB_HANDLE handle, const GKDB_GROUPQUERY* query, std::int32_t* count,
                                        GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenGroupList(GKDB_HANDLE handle, const GKDB_GROUPQUERY* query, std::int32_t* count,
                                        GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetGroupList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                       GKDB_GROUPLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetGroupListEx(GKDB_HANDLE handle, const GKDB_GROUPQUERY* query, std::int32_t start,
                                         std::int32_t max, GKDB_GROUPLISTROW* rows, std::int32_t* fetched,
                                         GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CloseGroupList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
