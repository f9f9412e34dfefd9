#include "db/lists/list_engine.h"

#include <algorithm>

#include <fmt/format.h>

namespace gk::db {
namespace {

Sql SelectRows(const ListPlan& plan, const Sql& condition) {
    return SelectStatement(ColumnList(plan.row.fields), plan.source, condition).Append({" ORDER BY " + plan.order});
}

MutableByteSpan RowAt(const ListPlan& plan, const Page& page, std::size_t position) {
    return {static_cast<std::uint8_t*>(page.rows) + position * plan.row.size, plan.row.size};
}

std::int32_t CopyRows(const CStore& store, const ListPlan& plan, const Page& page) {
    const std::int32_t start = std::max(page.start, 0);
    Sql select = SelectRows(plan, plan.condition);
    select.text += ' ' + store.Connection().GetDialect().Window(start, page.max);
    CStatement rows = store.Connection().Query(select);

    std::int32_t copied = 0;
    while (copied < page.max && rows.Next()) {
        const MutableByteSpan row = RowAt(plan, page, copied);
        std::ranges::fill(row, 0);
        DecodeRecord(store.Installation(), plan.row.fields, rows, row);
        const std::int32_t rowno = start + ++copied;
        std::ranges::copy(AsBytes(rowno), row.begin());
        if (page.fetched) *page.fetched = copied;
    }
    return copied;
}

void Fetch(const CStore& store, const ListPlan& plan, const Page& page, const RowAction& action) {
    Require(page.rows && page.max != 0 && plan.row.size != 0);
    if (page.fetched) *page.fetched = 0;
    if (page.max < 0) return;
    const std::int32_t copied = CopyRows(store, plan, page);
    for (std::int32_t position = 0; action && position < copied; ++position)
        action(store, RowAt(plan, page, position));
}

ResultCode GuardFetch(GKDB_HANDLE handle, GKDB_ERRORINFO* error, const RowAction& action, const StoreWork& work) {
    return action ? Write(handle, error, kCommit, work) : Read(handle, error, work);
}

}  // namespace

ResultCode CountList(GKDB_HANDLE handle, const Planner& planner, std::int32_t* count, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Require(count != nullptr);
        const ListPlan plan = planner(store, ListUse::Count);
        *count = store.Count(plan.source, plan.condition);
    });
}

ResultCode OpenList(GKDB_HANDLE handle, const Planner& planner, std::int32_t* count, GKDB_LISTHANDLE* list,
                    GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Require(list != nullptr);
        ListPlan plan = planner(store, ListUse::Rows);
        // A statement that the database refuses is to fail here and not in a fetch. This one costs nothing to run.
        store.Connection().Query(SelectRows(plan, Sql{"1 = 0"}.And(plan.condition)));
        if (count) *count = store.Count(plan.source, plan.condition);
        *list = store.Session().AddList(std::move(plan));
    });
}

ResultCode FetchList(GKDB_HANDLE handle, ListKind kind, GKDB_LISTHANDLE list, const Page& page, GKDB_ERRORINFO* error,
                     const RowAction& action) {
    return GuardFetch(handle, error, action, [&](const CStore& store) {
        const ListPlan& plan = store.Session().FindList(list);
        Require(plan.kind == kind);
        Fetch(store, plan, page, action);
    });
}

ResultCode ReadList(GKDB_HANDLE handle, const Planner& planner, const Page& page, GKDB_ERRORINFO* error,
                    const RowAction& action) {
    return GuardFetch(handle, error, action,
                      [&](const CStore& store) { Fetch(store, planner(store, ListUse::Rows), page, action); });
}

ResultCode CloseList(GKDB_HANDLE handle, GKDB_LISTHANDLE list) {
    return Read(handle, nullptr, [&](const CStore& store) { store.Session().RemoveList(list); });
}

std::string OrderBy(std::string_view column, SortOrder order, std::string_view key) {
    constexpr std::string_view kDirections[] = {"", " DESC"};
    constexpr std::string_view kSeparator = ", ";
    const std::string_view direction = Choose(kDirections, order);

    std::string text = column.empty() ? "" : fmt::format("{}{}", column, direction);
    while (!key.empty()) {
        const std::string_view next = key.substr(0, key.find(kSeparator));
        key.remove_prefix(std::min(key.size(), next.size() + kSeparator.size()));
        if (next == column) continue;  // SQL Server takes no column twice.
        text += fmt::format("{}{}{}", text.empty() ? "" : kSeparator, next, direction);
    }
    return text;
}

}  // namespace gk::db
