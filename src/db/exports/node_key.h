#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "db/core/guard.h"

namespace gk::db {

/// Names a terminal. It is all in which a multi-server export differs from its plain twin.
struct NodeKey {
    std::int32_t nodeid = kAnyNode;
    std::optional<std::int32_t> serverid;

    /// Matches every terminal of the server.
    ColumnValues Server() const { return serverid ? ColumnValues{{"serverid", *serverid}} : ColumnValues(); }

    /// Refuses `kAnyNode`.
    ColumnValues One() const { return Server() + IdKey("nodeid", nodeid); }

    /// For the deletions that take `kAnyNode` and `kAnyUser`.
    ColumnValues WithUser(const char* userid) const;

    /// For the trace of a writer that failed on the rows of this terminal and user.
    FailureNote Note(std::string_view operation, const char* userid) const;
};

/// Clears the way for deleting the user, terminal or server that has this key. With `force` its links go, and its rows
/// in `others`. Without, a link gives `GKDBSVR_ERR_TERMINALUSER_EXIST`.
void ReleaseLinks(const CStore& store, const ColumnValues& key, bool force,
                  std::initializer_list<std::string_view> others);

}  // namespace gk::db
