#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "db/lists/condition.h"
#include "db/lists/list_engine.h"

// The user lists and the terminal lists each come in four families, which differ only in these tables.

namespace gk::db {

/// A table, view or join, and the columns that tell its rows apart.
struct ListSource {
    std::string_view from;
    std::string_view key;
};

/// A set of search types or of sort keys.
using NumberSet = std::uint64_t;

constexpr NumberSet AnyOf(auto... numbers) {
    return ((NumberSet{1} << static_cast<int>(numbers)) | ...);
}

constexpr NumberSet FromTo(auto first, auto last) {
    return (AnyOf(last) << 1) - AnyOf(first);
}

constexpr NumberSet AllBut(auto number) {
    return ~AnyOf(number);
}

constexpr bool Contains(NumberSet set, auto number) {
    const auto bit = static_cast<std::uint32_t>(number);
    return bit < std::numeric_limits<NumberSet>::digits && (set >> bit & 1) != 0;
}

struct Refusals {
    NumberSet searches = 0;
    NumberSet sortKeys = 0;
};

struct ListType {
    const ListSource* source = nullptr;  ///< Null for a number that the family does not use.
    RowLayout row;
    Refusals refused;
    Refusals refusedToCount;  ///< These two add to `refused`.
    Refusals refusedToOpen;
    bool ignoresSearch = false;
};

struct Search {
    template <class SearchType>
    constexpr Search(SearchType type, std::string_view searchCondition, const ListSource* ownSource = nullptr,
                     std::string_view ownSortColumn = {})
        : number(static_cast<std::int32_t>(type)),
          condition(searchCondition),
          source(ownSource),
          sortColumn(ownSortColumn) {}

    std::int32_t number;
    std::string_view condition;   ///< For `BindCondition`.
    const ListSource* source;     ///< In place of the list type's.
    std::string_view sortColumn;  ///< In place of the sort key's.
};

struct ListFamily {
    ListKind kind;
    std::vector<ListType> types;  ///< By their numbers.

    /// The first entry for a search type holds, so a family lists its differences and then another's table.
    std::vector<std::span<const Search>> searches;
    std::int32_t lastSearch = 0;  ///< One up to this that has no entry selects every row.
    std::span<const std::string_view> sortColumns;
};

/// A query of either kind, as numbers.
struct ListRequest {
    std::int32_t listType = 0;
    std::int32_t search = 0;
    std::int32_t sortKey = 0;
    SortOrder order = SortOrder::Ascending;
    SearchTerms terms;
};

template <class Query>
ListRequest RequestOf(const Query& query) {
    return {.listType = static_cast<std::int32_t>(query.listtype),
            .search = static_cast<std::int32_t>(query.searchtype),
            .sortKey = static_cast<std::int32_t>(query.sortkey),
            .order = query.sortorder,
            .terms = {.keyword = query.keyword, .serverid = query.serverid, .privid = query.privid}};
}

/// Refuses what the family does not serve. A condition on a column that the source lacks is left to the database.
ListPlan PlanList(const CStore& store, const ListFamily& family, const ListRequest& request, ListUse use);

}  // namespace gk::db
