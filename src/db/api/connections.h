#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "platform/clock.h"

namespace gk::db {
extern "C" {

/// Opens a connection. A text that is null stands for that of the configured profile. A data source that
/// holds a slash is the path of a SQLite file; "zozizevori" and "raduzuvevorud" name the file databases of the
/// settings. A missing database is never created: `GKDBSVR_ERR_SQLCONNECT`, with the reason in
/// `GKDB_GetLastErrorString`.
///
/// With the profile's data source the call also reads the schema version and the user-id length, which all connections
/// share. The settings are read whenever no connection is open.
GK_EXPORT ResultCode GKDB_ConnectToODBC(GKDB_HANDLE* handle, const char* source, const char* user,
                                        const char* password);

/// Connects to the separate log database of the file profile, which has only the access log.
GK_EXPORT ResultCode GKDB_ConnectToLogDatabase(GKDB_HANDLE* handle);

/// Connects to the outside database that `GKDB_WriteLoginEventLogD` writes to.
GK_EXPORT ResultCode GKDB_ConnectToAttendanceDatabase(GKDB_HANDLE* handle);

/// Rolls back what is pending and frees the handle, with the lists that it still has open.
GK_EXPORT ResultCode GKDB_CloseODBC(GKDB_HANDLE handle);

/// Commits or rolls back what the calling thread has written through the handle. With nothing pending it succeeds.
GK_EXPORT ResultCode GKDB_EndTransaction(GKDB_HANDLE handle, std::int32_t commit);

/// Returns once every commit that was ended through the handle with `kCommitBeforeDisk` is on the disk.
GK_EXPORT ResultCode GKDB_AwaitCommits(GKDB_HANDLE handle);

/// Whether another writer of the database waits for the transaction that is open on the handle: a long run of writes
/// can commit what it has and let that writer in. Without an open transaction, 0.
GK_EXPORT ResultCode GKDB_IsWriterWaiting(GKDB_HANDLE handle, std::int32_t* waiting);

/// Makes the connection take "now" from this clock, which must outlive it, and not from the machine's.
GK_EXPORT ResultCode GKDB_UseClock(GKDB_HANDLE handle, const CClock* clock);

/// Whether the profile's data source accepts a connection within about `timeoutSeconds`. Leaves none open.
GK_EXPORT ResultCode GKDB_ProbeDatabase(std::int32_t timeoutSeconds);

/// Fails with `GKDBSVR_ERR_CONNECTION_LOST` once a data source of this process has stalled: a call has waited for it
/// for longer than three quarters of `boundSeconds`, none has come back from it in that time, and a connection of its
/// own to the source, opened to probe it, has not run a trivial statement within the remaining quarter. A long purge
/// or a lock that another process holds is so told from a database that hangs. The call itself never waits for a
/// database, so it answers while every connection hangs; call it often, since each call moves the probe on. The
/// reason goes to `reason` too (at most `size` bytes with the terminator; it may be null), since the last error text
/// may be another thread's by the time the caller reads it.
GK_EXPORT ResultCode GKDB_CheckProgress(std::int32_t boundSeconds, char* reason, std::uint32_t size);

/// Fails with `GKDBSVR_ERR_CONNECTION_LOST` when the file of a file database has been deleted or replaced since the
/// handle opened it. `thorough` also reads the whole file, which takes a while, and fails the same way when it is
/// damaged. Other databases pass.
GK_EXPORT ResultCode GKDB_CheckDatabase(GKDB_HANDLE handle, std::int32_t thorough);

/// Puts a consistent snapshot of the committed state in place of the file `path`, while the database stays in use.
/// Only a file database can: `GKDBSVR_ERR_INVALID_PARAM` otherwise.
GK_EXPORT ResultCode GKDB_BackupDatabase(GKDB_HANDLE handle, const char* path, GKDB_ERRORINFO* error);

/// The path of the file database, whatever the profile. `size` must be at least 260.
GK_EXPORT ResultCode GKDB_GetMDBPath(char* buffer, std::uint32_t size);

/// Copies the text of the latest failure of any connection, terminated, and returns `buffer`.
GK_EXPORT char* GKDB_GetLastErrorString(char* buffer, std::uint32_t size);

/// Appends a line to the trace "LogInfo.txt".
GK_EXPORT void ExportEventLogInfoLog(const char* text, std::uint32_t code);

/// The list type of the query that opened the list, in place of a result code.
GK_EXPORT ResultCode GKDB_GetListType(GKDB_HANDLE handle, GKDB_LISTHANDLE list);

GK_EXPORT ResultCode GKDB_GetDBVersion(GKDB_HANDLE handle, std::int32_t* version, GKDB_ERRORINFO* error);

/// Brings an older schema up to `kSchemaVersion` and stores `target` as its version. After a failure everything is
/// rolled back, whatever `commit` says, and the call can be made again.
GK_EXPORT ResultCode GKDB_UpdateDatabase(GKDB_HANDLE handle, std::uint32_t target, GKDB_ERRORINFO* error,
                                         std::int32_t commit);

/// Brings the separate log database along; call it first. Does nothing under the SQL Server kinds.
GK_EXPORT ResultCode GKDB_UpdateDatabaseExt(GKDB_HANDLE main, GKDB_HANDLE log, std::uint32_t target,
                                            GKDB_ERRORINFO* error, std::int32_t commit);

}  // extern "C"
}  // namespace gk::db
