#pragma once

#include <cstdint>

#include "platform/export.h"
#include "platform/fixed_text.h"
#include "protocol/result_codes.h"

namespace gk::db {

/// One connection, from `GKDB_ConnectToODBC` to `GKDB_CloseODBC`. Any number of threads may share it.
using GKDB_HANDLE = struct OpaqueConnection*;

/// An open list. It belongs to the connection that opened it, and to one thread at a time.
using GKDB_LISTHANDLE = struct OpaqueList*;

/// What the driver said about a failure. A failure that is not the driver's leaves the record alone.
struct GKDB_ERRORINFO {
    FixedText<8> sqlstate;
    FixedText<512> message;
};
static_assert(sizeof(GKDB_ERRORINFO) == 520);

// The values of a writer's `commit`, and of that of `GKDB_EndTransaction`.
inline constexpr std::int32_t kCommit = 1;
inline constexpr std::int32_t kLeaveOpen = 0;
inline constexpr std::int32_t kRollBack = 0;
/// Only for `GKDB_EndTransaction`: commits, and leaves the wait for the disk to `GKDB_AwaitCommits`.
inline constexpr std::int32_t kCommitBeforeDisk = 2;

// The values of a deletion's `force`: whether the rows that depend on the record go with it, or make the call fail.
inline constexpr std::int32_t kForce = 1;
inline constexpr std::int32_t kNoForce = 0;

// Where a deletion says so, these match every terminal and every user.
inline constexpr std::int32_t kAnyNode = 0;
inline constexpr const char* kAnyUser = "";

}  // namespace gk::db
