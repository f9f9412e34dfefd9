#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/option_records.h"
#include "protocol/timezone_records.h"

// The one row of settings. A new user-id length takes effect in the module when it is committed.

namespace gk::db {

using GKDB_TIMEZONE = GKTimezoneTable;
using GKDB_TIMEZONE2 = GKTimezoneTable2;
using GKDB_TZMINUTE = GKTZMinuteTable;

extern "C" {

GK_EXPORT ResultCode GKDB_GetServerOption(GKDB_HANDLE handle, GKDB_SERVEROPTION* option, GKDB_ERRORINFO* error);

/// Under SQL Server, automatic backups and second copies of the access log are refused, except in the edition that
/// keeps them.
GK_EXPORT ResultCode GKDB_UpdateServerOption(GKDB_HANDLE handle, const GKDB_SERVEROPTION* option, GKDB_ERRORINFO* error,
                                             std::int32_t commit);

GK_EXPORT ResultCode GKDB_GetServerOptionENT(GKDB_HANDLE handle, GKDB_SERVEROPTION* option, GKDB_ERRORINFO* error);

/// Also refreshes the module's user-id length.
GK_EXPORT ResultCode GKDB_GetSystemOptionENT(GKDB_HANDLE handle, GKDB_SYSTEMOPTIONENT* option, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_UpdateServerOptionENT(GKDB_HANDLE handle, const GKDB_SYSTEMOPTIONENT* option,
                                                GKDB_ERRORINFO* error, std::int32_t commit);

// The timezone tables are stored as they are. One that was never stored reads as zeros.
GK_EXPORT ResultCode GKDB_GetTimezone(GKDB_HANDLE handle, GKDB_TIMEZONE* table, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_SetTimezone(GKDB_HANDLE handle, const GKDB_TIMEZONE* table, GKDB_ERRORINFO* error,
                                      std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetTimezone2(GKDB_HANDLE handle, GKDB_TIMEZONE2* table, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_SetTimezone2(GKDB_HANDLE handle, const GKDB_TIMEZONE2* table, GKDB_ERRORINFO* error,
                                       std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetTZMinute(GKDB_HANDLE handle, GKDB_TZMINUTE* table, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_SetTZMinute(GKDB_HANDLE handle, const GKDB_TZMINUTE* table, GKDB_ERRORINFO* error,
                                      std::int32_t commit);

}  // extern "C"
}  // namespace gk::db
