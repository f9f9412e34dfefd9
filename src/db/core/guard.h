#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "db/api/types.h"
#include "db/core/store.h"

// Every export is one call of a guard. The guard checks the handle, takes the locks, runs the work, ends the
// transaction and turns whatever was thrown into a result code, the caller's error record, the last error text and the
// trace.

namespace gk::db {

using StoreWork = std::function<void(const CStore&)>;

/// The beginning of a second line in the error trace, which says what a failed writer was doing.
struct FailureNote {
    std::string subject;

    /// Set by the writers that note only failures without a code of their own. They also clear the caller's error
    /// record on a failure that is not the driver's.
    bool unexpectedOnly = false;
};

/// For work that needs no connection.
ResultCode Guard(const std::function<void()>& work);

/// For work that checks the handle but leaves its connection alone.
ResultCode WithoutLocks(GKDB_HANDLE handle, GKDB_ERRORINFO* error, const std::function<void(const CSession&)>& work);

ResultCode Read(GKDB_HANDLE handle, GKDB_ERRORINFO* error, const StoreWork& work);
ResultCode Write(GKDB_HANDLE handle, GKDB_ERRORINFO* error, std::int32_t commit, const StoreWork& work);
ResultCode Write(GKDB_HANDLE handle, GKDB_ERRORINFO* error, std::int32_t commit, const FailureNote& note,
                 const StoreWork& work);

/// A caller's text, which may be null.
inline std::string_view TextOrEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace gk::db
