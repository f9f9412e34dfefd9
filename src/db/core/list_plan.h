#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/core/fields.h"
#include "db/storage/sql.h"

namespace gk::db {

/// Lists of one kind have the same rows for a list type. A fetch takes only lists of its own kind, because its caller
/// has made room for those rows.
enum class ListKind {
    Servers,
    Groups,
    Zones,
    Messages,
    Privileges,
    UpdateList,
    Users,
    UsersENT,
    ScopedUsers,
    ScopedUsersENT,
    Nodes,
    NodesENT,
    SystemLog,
    SystemLogENT,
    LoginLog,
    LoginLogENT,
};

/// A row of a list, which begins with its number.
struct RowLayout {
    std::size_t size = 0;  ///< 0 for a list that can be counted and opened, but not fetched.
    Fields fields;
};

/// How the rows of a list are sorted when a page may begin after the last row of the page before it: by a column and
/// then by a key that is unique in the source and never null, both in one direction.
struct Keyset {
    std::string column;  ///< May be the key itself.
    bool nullable = true;
    std::string key;  ///< A number, which the rows hold among their fields.
    bool descending = false;
};

/// A checked query. It is all that an open list is: the database keeps no cursor, and each fetch selects its own rows.
///
/// A plan is built from parts that are already worked out: whatever may refuse the query comes first, and the braces
/// only move the results in. g++ 12 destroys a member that is given as a nested brace list twice when a later member's
/// initialiser throws, and a refused query must be an error code, not a double free.
struct ListPlan {
    ListKind kind;
    std::int32_t listType = 0;
    RowLayout row;
    std::string source;
    Sql condition;
    std::string order;
    std::optional<Keyset> keyset;  ///< Without it a page is found by counting the rows before it.
};

}  // namespace gk::db
