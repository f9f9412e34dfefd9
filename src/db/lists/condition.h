#pragma once

#include <cstdint>
#include <string_view>

#include "db/core/store.h"

namespace gk::db {

/// What a query gives a condition to compare with.
struct SearchTerms {
    std::string_view keyword;
    std::string_view serverid;
    std::int32_t privid = 0;
    OleDate date;
};

/// Turns a condition of a search table into SQL. These marks in it stand for values, which are all bound:
///
///     {begins}           the operator and pattern that match texts which begin with the keyword, in any case
///     {COLUMN begins}    the same for a user id column, bounded by the range of such ids as well, so that the
///                        column's index finds them
///     {number}           the keyword as a number
///     {user}             the keyword as a stored user id
///     {server}           the server id as a number
///     {priv}             the privilege of the query
///     {day}              the first moment of the query's day
///     {card}             the hardware type of terminals that take no fingerprints
///     {empty}            the status of an empty terminal slot
///     {users}            the ids of the users in the scope of the query's privilege
///     {users of number}  the same for the privilege that the keyword names
///     {nodes}            the numbers of the terminals in the scope of the query's privilege
///
/// A text that should be a number and is not fails as it would in the database, with `GKDBSVR_ERR_SQLEXECDIRECT`.
Sql BindCondition(const CStore& store, std::string_view condition, const SearchTerms& terms);

}  // namespace gk::db
