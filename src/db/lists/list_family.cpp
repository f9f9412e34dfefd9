#include "db/lists/list_family.h"

#include <algorithm>

namespace gk::db {
namespace {

Search FindSearch(const ListFamily& family, std::int32_t number) {
    Require(number >= 0 && number <= family.lastSearch);
    for (const std::span<const Search> table : family.searches) {
        const auto found = std::ranges::find(table, number, &Search::number);
        if (found != table.end()) return *found;
    }
    return {number, ""};
}

bool Refuses(const Refusals& refusals, const ListRequest& request) {
    return Contains(refusals.searches, request.search) || Contains(refusals.sortKeys, request.sortKey);
}

}  // namespace

ListPlan PlanList(const CStore& store, const ListFamily& family, const ListRequest& request, ListUse use) {
    const ListType& type = Choose(family.types, request.listType);
    const Search search = FindSearch(family, request.search);
    const std::string_view sortColumn = Choose(family.sortColumns, request.sortKey);
    Require(type.source && !Refuses(type.refused, request) &&
            !Refuses(use == ListUse::Count ? type.refusedToCount : type.refusedToOpen, request));

    const ListSource& source = search.source ? *search.source : *type.source;
    std::string order = OrderBy(search.sortColumn.empty() ? sortColumn : search.sortColumn, request.order, source.key);
    ListPlan plan = {.kind = family.kind,
                     .listType = request.listType,
                     .row = type.row,
                     .source = std::string(source.from),
                     .order = std::move(order)};
    if (!type.ignoresSearch) plan.condition = BindCondition(store, search.condition, request.terms);
    return plan;
}

}  // namespace gk::db
