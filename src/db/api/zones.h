#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/zone_records.h"

namespace gk::db {
extern "C" {

GK_EXPORT ResultCode GKDB_RegisterZoneInfo(GKDB_HANDLE handle, const GKDB_ZONEINFO* zone, GKDB_ERRORINFO* error,
                                           std::int32_t commit);

/// The default zone gives `GKDBSVR_ERR_ZONE_READONLY`.
GK_EXPORT ResultCode GKDB_UpdateZoneInfo(GKDB_HANDLE handle, std::int32_t zoneid, const GKDB_ZONEINFO* zone,
                                         GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetZoneInfo(GKDB_HANDLE handle, std::int32_t zoneid, GKDB_ZONEINFO* zone,
                                      GKDB_ERRORINFO* error);

/// The users in the zone leave it. A zone that a terminal names gives `GKDBSVR_ERR_ZONE_INUSE`; otherwise 0 and 1 give
/// `GKDBSVR_ERR_ZONE_RESERVED`.
GK_EXPORT ResultCode GKDB_DeleteZoneInfo(GKDB_HANDLE handle, std::int32_t zoneid, GKDB_ERRORINFO* error,
                                         std::int32_t commit);

// Every zone, by id.
GK_EXPORT ResultCode GKDB_GetZoneCount(GKDB_HANDLE handle, const GKDB_ZONEQUERY* query, std::int32_t* count,
                                       GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenZoneList(GKDB_HANDLE handle, const GKDB_ZONEQUERY* query, std::int32_t* count,
                                       GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetZoneList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                      GKDB_ZONELISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetZoneListEx(GKDB_HANDLE handle, const GKDB_ZONEQUERY* query, std::int32_t start,
                                        std::int32_t max, GKDB_ZONELISTROW* rows, std::int32_t* fetched,
                                        GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CloseZoneList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
