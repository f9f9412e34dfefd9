#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/message_records.h"

// The texts that terminals show. An empty user id names the message for everybody, which holds on every day.

namespace gk::db {
extern "C" {

GK_EXPORT ResultCode GKDB_RegisterCustomMessage(GKDB_HANDLE handle, const GKDB_CUSTOMMESSAGE* message,
                                                GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateCustomMessage(GKDB_HANDLE handle, const GKDB_CUSTOMMESSAGE* message,
                                              GKDB_ERRORINFO* error, std::int32_t commit);

/// A failure leaves the block alone.
GK_EXPORT ResultCode GKDB_GetCustomMessage(GKDB_HANDLE handle, const char* userid, OleDate date,
                                           GKCustomMessages* block, GKDB_ERRORINFO* error);

/// `date` is "yyyy-mm-dd", or empty for every message of the user.
GK_EXPORT ResultCode GKDB_DeleteCustomMessageInfo(GKDB_HANDLE handle, const char* userid, const char* date,
                                                  GKDB_ERRORINFO* error, std::int32_t commit);

GK_EXPORT ResultCode GKDB_GetCustomMessageCount(GKDB_HANDLE handle, const GKDB_MESSAGEQUERY* query, std::int32_t* count,
                                                GKDB_ERRORINFO* error);

/// Opens, fetches and closes in one call.
GK_EXPORT ResultCode GKDB_GetCustomMessageList(GKDB_HANDLE handle, const GKDB_MESSAGEQUERY* query, std::int32_t start,
                                               std::int32_t max, GKDB_MESSAGELISTROW* rows, std::int32_t* fetched,
                                               GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
