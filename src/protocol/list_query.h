#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"

// What the lists of every kind of record have in common. A query picks a list type, which fixes the layout of the rows,
// a search type, which says what the keyword means, and an order. Every row begins with its number, counted from 1.

namespace gk::inline protocol {

enum class SortOrder : std::int32_t { Ascending = 0, Descending = 1 };

/// Which events a log query selects by their outcome.
enum class ResultFilter : std::int32_t { Any = 0, Succeeded = 1, Failed = 2 };

/// The size of the row that stands at the list type's position among `Rows`, or 0 when there is none.
template <class... Rows>
constexpr std::size_t RowSizeOf(auto listType) {
    constexpr std::size_t kSizes[] = {sizeof(Rows)...};
    const auto position = static_cast<std::uint32_t>(listType);
    return position < sizeof...(Rows) ? kSizes[position] : 0;
}

enum class GroupSearch : std::int32_t { All = 0, GroupId = 1, NamePrefix = 2 };
enum class GroupSortKey : std::int32_t { GroupId = 0, Name = 1 };

struct GKDB_GROUPQUERY {
    std::int32_t listtype = 0;  ///< Always 0.
    GroupSearch searchtype = GroupSearch::All;
    FixedText<52> keyword;
    GroupSortKey sortkey = GroupSortKey::GroupId;
    SortOrder sortorder = SortOrder::Ascending;
};
static_assert(sizeof(GKDB_GROUPQUERY) == 68 && offsetof(GKDB_GROUPQUERY, sortkey) == 60);

/// Only the sort order counts.
using GKDB_PRIVQUERY = GKDB_GROUPQUERY;

/// Nothing in it counts: the list always holds every zone.
using GKDB_ZONEQUERY = GKDB_GROUPQUERY;

}  // namespace gk::inline protocol
