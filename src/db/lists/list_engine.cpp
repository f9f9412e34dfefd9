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

const Field& KeyField(const ListPlan& plan) {
    const auto found = std::ranges::find(plan.row.fields, plan.keyset->key, &Field::column);
    Require(found != plan.row.fields.end() && found->type == FieldType::Number, GKDBSVR_ERR_UNKNOWN);
    return *found;
}

/// The rows that come after the row of that key in the order of the keyset. Its sort value is read by a subquery, so
/// that it compares exactly as stored, whatever its type.
Sql After(const Dialect& dialect, const ListPlan& plan, std::int32_t key) {
    const Keyset& keyset = *plan.keyset;
    const std::string_view beyond = keyset.descending ? "<" : ">";
    const Sql byKey = {fmt::format("{} {} ?", keyset.key, beyond), {key}};
    if (keyset.column == keyset.key) return byKey;

    const Sql last = {fmt::format("(SELECT {} FROM {} WHERE {} = ?)", keyset.column, plan.source, keyset.key), {key}};
    const auto compare = [&](std::string_view comparison) {
        return Sql{fmt::format("{} {} ", keyset.column, comparison)}.Append(last);
    };
    if (!keyset.nullable) {
        // The first term bounds the column on its own, so that an index on it serves. Read from there in the order of
        // the list, it finds the rows of the page first however many rows it holds, so it is told to be selective.
        return dialect.Selective(compare(fmt::format("{}=", beyond)))
            .And(Sql{"("}.Append(compare(beyond)).Append({" OR "}).Append(byKey).Append({")"}));
    }
    // Rows with no value come first or last, as the database sorts them, and among themselves by their key.
    const bool nullsFirst = dialect.sortsNullsFirst != keyset.descending;
    Sql after = Sql{"("}.Append(compare(beyond)).Append({" OR ("}).Append(compare("=")).Append({" AND "}).Append(byKey);
    if (nullsFirst) {
        after.Append({") OR ("}).Append(last).Append({fmt::format(" IS NULL AND ({} IS NOT NULL OR ", keyset.column)});
    } else {
        after.Append({fmt::format(") OR ({} IS NULL AND (", keyset.column)}).Append(last).Append({" IS NOT NULL OR "});
    }
    return after.Append(byKey).Append({")))"});
}

/// Of a page that begins where the page before it ended, and whose last row is still there, the rows that follow that
/// row. Otherwise the rows before the page are counted.
struct PageStart {
    Sql condition;
    std::int32_t skip;
};

PageStart StartOf(const CStore& store, const ListPlan& plan, const Sql& unpaged, std::int32_t start, bool resumable) {
    if (resumable && start > 0) {
        const std::optional<std::int32_t> key = store.ResumePoints().Find(unpaged, start);
        if (key && store.Count(plan.source, {fmt::format("{} = ?", plan.keyset->key), {*key}}) > 0) {
            Sql condition = plan.condition;
            return {std::move(condition.And(After(store.Connection().GetDialect(), plan, *key))), 0};
        }
    }
    return {plan.condition, start};
}

std::int32_t CopyRows(const CStore& store, const ListPlan& plan, const Page& page, bool resumable) {
    const std::int32_t start = std::max(page.start, 0);
    resumable = resumable && plan.keyset.has_value();
    const Sql unpaged = SelectRows(plan, plan.condition);
    const PageStart begin = StartOf(store, plan, unpaged, start, resumable);
    Sql select = SelectRows(plan, begin.condition);
    select.text += ' ' + store.Connection().GetDialect().Window(begin.skip, page.max);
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
    if (resumable && copied > 0) {
        const Field& key = KeyField(plan);
        std::int32_t last = 0;
        std::ranges::copy(RowAt(plan, page, copied - 1).subspan(key.offset, sizeof last), AsMutableBytes(last).begin());
        store.ResumePoints().Remember(unpaged, start, start + copied, last);
    }
    return copied;
}

void Fetch(const CStore& store, const ListPlan& plan, const Page& page, const RowAction& action) {
    Require(page.rows && page.max != 0 && plan.row.size != 0);
    if (page.fetched) *page.fetched = 0;
    if (page.max < 0) return;
    // A fetch that changes its rows may change their order, and pages of it are found by counting.
    const std::int32_t copied = CopyRows(store, plan, page, !action);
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
        *list = store.AddList(std::move(plan));
    });
}

ResultCode FetchList(GKDB_HANDLE handle, ListKind kind, GKDB_LISTHANDLE list, const Page& page, GKDB_ERRORINFO* error,
                     const RowAction& action) {
    return GuardFetch(handle, error, action, [&](const CStore& store) {
        const ListPlan& plan = store.FindList(list);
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
    return Read(handle, nullptr, [&](const CStore& store) { store.RemoveList(list); });
}

void SortInPages(ListPlan& plan, std::string_view column, bool nullable, SortOrder order, std::string_view key) {
    plan.order = OrderBy(column, order, key);
    plan.keyset = Keyset{.column = std::string(column),
                         .nullable = nullable,
                         .key = std::string(key),
                         .descending = order == SortOrder::Descending};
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
