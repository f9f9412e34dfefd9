#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/node_records.h"

// A link lets a user use a terminal. `master` makes the user a master there, and `saved` says that the terminal stores
// the user. The synchronisation queue and the update list hold what terminals are still to be sent. The deletions take
// `kAnyNode` and `kAnyUser`, but never more than one server.

namespace gk::db {
extern "C" {

/// `GKDBSVR_ERR_TERMIMAL_NOTREGISTERED`, `GKDBSVR_ERR_USER_NOTEXIST` or `GKDBSVR_ERR_USER_EXPIRED` when it makes no
/// sense.
GK_EXPORT ResultCode GKDB_AddNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t master,
                                      std::int32_t reserve, std::int32_t saved, GKDB_ERRORINFO* error,
                                      std::int32_t commit);

/// Deletes the matching rows of the update list too.
GK_EXPORT ResultCode GKDB_DeleteNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                         GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                         std::int32_t master, std::int32_t reserve, GKDB_ERRORINFO* error,
                                         std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeUser2(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                          std::int32_t master, std::int32_t reserve, std::int32_t saved,
                                          GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeUser3(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                          std::int32_t master, std::int32_t reserve, std::int32_t saved,
                                          std::int32_t tzcode, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeUserTimezoneCode(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                                     std::int32_t tzcode, GKDB_ERRORINFO* error, std::int32_t commit);

/// Any of the four may be null.
GK_EXPORT ResultCode GKDB_GetNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t* master,
                                      std::int32_t* reserve, std::int32_t* saved, std::int32_t* tzcode,
                                      GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_AddNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                         const char* userid, std::int32_t master, std::int32_t reserve,
                                         std::int32_t saved, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_DeleteNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                            const char* userid, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                            const char* userid, std::int32_t master, GKDB_ERRORINFO* error,
                                            std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeUser2ENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                             const char* userid, std::int32_t master, std::int32_t reserve,
                                             std::int32_t saved, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                         const char* userid, std::int32_t* master, std::int32_t* reserve,
                                         std::int32_t* saved, GKDB_ERRORINFO* error);

/// Both leave the pair in the queue once, with the current time.
GK_EXPORT ResultCode GKDB_AddNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                      GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                         GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_DeleteNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                         GKDB_ERRORINFO* error, std::int32_t commit);

/// The same for the user on each of `count` terminals, with two statements in all, however many there are; a terminal
/// named twice counts once. For a change that concerns many terminals.
GK_EXPORT ResultCode GKDB_AddNodeSyncs(GKDB_HANDLE handle, const std::int32_t* nodeids, std::int32_t count,
                                       const char* userid, GKDB_ERRORINFO* error, std::int32_t commit);
/// Takes the user's pairs of those terminals out of the queue with one statement.
GK_EXPORT ResultCode GKDB_DeleteNodeSyncs(GKDB_HANDLE handle, const std::int32_t* nodeids, std::int32_t count,
                                          const char* userid, GKDB_ERRORINFO* error, std::int32_t commit);

/// A queued pair stores its terminal in `found`, which may be null; any other gives `GKDBSVR_ERR_NODATA_QUERIED`.
/// `commit` ends the transaction by that outcome, as a writer's does.
GK_EXPORT ResultCode GKDB_CheckNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                        std::int32_t* found, GKDB_ERRORINFO* error, std::int32_t commit);

GK_EXPORT ResultCode GKDB_AddNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                         const char* userid, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                            const char* userid, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_DeleteNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                            const char* userid, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_CheckNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                           const char* userid, std::int32_t* found, GKDB_ERRORINFO* error,
                                           std::int32_t commit);

GK_EXPORT ResultCode GKDB_AddUpdateList(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                        GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_DeleteUpdateList(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                           GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetUpdateTemplateCount(GKDB_HANDLE handle, std::int32_t* count, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetUpdateTemplateListEx(GKDB_HANDLE handle, std::int32_t start, std::int32_t max,
                                                  GKDB_UPDATELISTROW* rows, std::int32_t* fetched,
                                                  GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
