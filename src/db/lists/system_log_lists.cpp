#include "db/lists/log_lists.h"

namespace gk::db {
namespace {

constexpr auto kLastCategory = static_cast<std::uint32_t>(SystemCategory::System);
constexpr std::uint32_t kLastCategoryENT = 5;

struct SortColumn {
    std::string_view column;
    bool nullable = true;
};

constexpr std::string_view kKey = "logindex";
constexpr SortColumn kSortColumns[] = {{kKey, false}, {"logtime", false}, {"userid"},    {"username"},
                                       {"source"},    {"category"},       {"logaction"}, {"result"}};
constexpr const char* kResultFilters[] = {"", "result = 0", "result <> 0"};

template <class Row>
RowLayout RowOf(const Fields& more = {}) {
    return {sizeof(Row), Fields{Column("logindex", &Row::logindex), Column("logtime", &Row::logtime),
                                Column("userid", &Row::userid, FieldType::UserId), Column("username", &Row::username),
                                Column("source", &Row::source), Column("category", &Row::category),
                                Column("logaction", &Row::logaction), Column("result", &Row::result)} +
                             more};
}

ListPlan Plan(ListKind kind, RowLayout row, const GKDB_SYSLOGQUERY* query, std::uint32_t lastCategory) {
    ListPlan plan = {.kind = kind, .row = std::move(row), .source = "HVGK_SYSTEMLOG_QUERY"};
    if (!query) {
        SortInPages(plan, "logtime", false, SortOrder::Descending, kKey);
        return plan;
    }
    Require(query->listtype == 0 && static_cast<std::uint32_t>(query->searchcategory) <= lastCategory);
    const SortColumn& sort = Choose(kSortColumns, query->sortkey);
    SortInPages(plan, sort.column, sort.nullable, query->sortorder, kKey);
    plan.condition = Between("logtime", query->fromdate, query->todate)
                         .And(Matching(IdOrAny("category", static_cast<std::int32_t>(query->searchcategory))))
                         .And({Choose(kResultFilters, query->searchresult)});
    return plan;
}

}  // namespace

Planner SystemLogList(const GKDB_SYSLOGQUERY* query) {
    return [query](const CStore&, ListUse) {
        return Plan(ListKind::SystemLog, RowOf<GKDB_SYSLOGLISTROW>(), query, kLastCategory);
    };
}

Planner SystemLogListENT(const GKDB_SYSLOGQUERY* query) {
    return [query](const CStore&, ListUse) {
        using Row = GKDB_SYSLOGLISTROWENT;
        return Plan(ListKind::SystemLogENT, RowOf<Row>({Column("source2", &Row::source2)}), query, kLastCategoryENT);
    };
}

}  // namespace gk::db
