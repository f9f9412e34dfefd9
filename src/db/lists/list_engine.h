#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "db/core/guard.h"
#include "db/core/list_plan.h"
#include "protocol/list_query.h"

// Counting, opening, fetching and closing, for every list. A family of lists only says how a query becomes a plan.

namespace gk::db {

/// Some families refuse other queries when they only count.
enum class ListUse { Count, Rows };

using Planner = std::function<ListPlan(const CStore&, ListUse)>;

/// The rows that a caller asks for, and where they go.
struct Page {
    std::int32_t start;
    std::int32_t max;
    void* rows;
    std::int32_t* fetched;
};

/// Runs in the transaction of a fetch, which is then committed, on each row that was fetched.
using RowAction = std::function<void(const CStore&, ByteSpan row)>;

ResultCode CountList(GKDB_HANDLE handle, const Planner& planner, std::int32_t* count, GKDB_ERRORINFO* error = nullptr);
ResultCode OpenList(GKDB_HANDLE handle, const Planner& planner, std::int32_t* count, GKDB_LISTHANDLE* list,
                    GKDB_ERRORINFO* error);
ResultCode FetchList(GKDB_HANDLE handle, ListKind kind, GKDB_LISTHANDLE list, const Page& page, GKDB_ERRORINFO* error,
                     const RowAction& action = {});
ResultCode ReadList(GKDB_HANDLE handle, const Planner& planner, const Page& page, GKDB_ERRORINFO* error,
                    const RowAction& action = {});
ResultCode CloseList(GKDB_HANDLE handle, GKDB_LISTHANDLE list);

/// The entry that a number of a query stands for. Refuses a number that has none.
template <class Table>
const auto& Choose(const Table& table, auto number) {
    const auto position = static_cast<std::uint32_t>(number);
    Require(position < std::size(table));
    return *(std::begin(table) + position);
}

/// Sorts by `column`, if there is one, and rows that are equal in it by the columns of `key`, so that pages neither
/// overlap nor leave a row out. Refuses an unknown order.
std::string OrderBy(std::string_view column, SortOrder order, std::string_view key);

/// The same, with a single key column that is unique in the list's source and never null, and which the rows hold as a
/// number. A page then begins after the last row of the page before it, when that was fetched last.
void SortInPages(ListPlan& plan, std::string_view column, bool nullable, SortOrder order, std::string_view key);

}  // namespace gk::db
