#include "protocol/login_log_lists.h"

#include <span>
#include <vector>

#include "db/lists/condition.h"
#include "db/lists/log_lists.h"
#include "protocol/auth_type.h"
#include "protocol/privilege_records.h"

// L is the event, or a view of it. The columns without a table are those of its user and its terminal.

namespace gk::db {
namespace {

constexpr std::string_view kEventView = "HVGK_LOG_QUERY L";
constexpr std::string_view kScopeView = "HVGK_LOG_BYPRIV L";
constexpr std::string_view kWithUser = "HVGK_LOG L LEFT JOIN HVGK_USERINFO U ON U.userid = L.userid";
constexpr std::string_view kWithTerminal =
    "HVGK_LOG L JOIN HVGK_TERMINAL T ON T.nodeid = L.nodeid LEFT JOIN HVGK_USERINFO U ON U.userid = L.userid";
constexpr std::string_view kWithTerminalENT =
    "HVGK_LOG L JOIN HVGK_TERMINAL T ON T.serverid = L.serverid AND T.nodeid = L.nodeid "
    "LEFT JOIN HVGK_USERINFO U ON U.userid = L.userid";

// Each of these is in the order of its enum.
constexpr std::string_view kSearches[] = {"",
                                          "{L.userid begins}",
                                          "L.nodeid = {number}",
                                          "department {begins}",
                                          "username {begins}",
                                          "nodename {begins}",
                                          "employeeno {begins}",
                                          "",
                                          "L.functionno = {number}"};
constexpr std::string_view kSearchesENT[] = {kSearches[0], kSearches[1], kSearches[2],           kSearches[3],
                                             kSearches[4], kSearches[5], "L.serverid = {number}"};
constexpr const char* kResultFilters[] = {"", "L.authresult IN (0, 256, 8)", "L.authresult NOT IN (0, 256, 8)"};
constexpr const char* kResultFiltersENT[] = {"", "L.authresult = 0", "L.authresult <> 0"};
constexpr const char* kCheckedFilters[] = {"", "L.Checked = 1", "L.Checked = 0"};
constexpr std::string_view kDateColumns[] = {"L.logtime", "L.slogtime"};

struct SortColumn {
    std::string_view column;
    bool nullable = true;
};

constexpr std::string_view kKey = "L.logindex";
constexpr SortColumn kSortColumns[] = {{kKey, false},       {"L.logtime", false}, {"L.userid"},     {"username"},
                                       {"L.nodeid", false}, {"L.authtype"},       {"L.authresult"}, {"L.functionno"},
                                       {"department"},      {"L.slogtime"},       {"L.Checked"},    {"nodename"}};

struct EventList {
    std::string_view source;
    RowLayout row;
};

struct EventFamily {
    ListKind kind;
    std::vector<EventList> types;
    std::span<const std::string_view> searches;
    std::span<const char* const> resultFilters;
};

template <class Row>
RowLayout RowOf(const Fields& more = {}) {
    Fields fields = {Column("L.logindex", &Row::logindex),
                     Column("L.logtime", &Row::logtime),
                     Column("L.userid", &Row::userid, FieldType::UserId),
                     Column("username", &Row::username),
                     Column("L.nodeid", &Row::nodeid),
                     Column("L.authtype", &Row::authtype),
                     Column("L.authresult", &Row::authresult),
                     Column("L.functionno", &Row::functionno)};
    if constexpr (requires { &Row::serverid; }) fields.push_back(Column("L.serverid", &Row::serverid));
    if constexpr (requires { &Row::department; }) fields.push_back(Column("department", &Row::department));
    if constexpr (requires { &Row::nodename; }) fields.push_back(Column("nodename", &Row::nodename));
    return {sizeof(Row), fields + more};
}

template <class Row>
RowLayout RowWithMarks() {
    return RowOf<Row>({Column("L.slogtime", &Row::slogtime), Column("L.Checked", &Row::Checked)});
}

const EventFamily& PlainFamily() {
    static const EventFamily family = {
        .kind = ListKind::LoginLog,
        .types = {{kEventView, RowOf<GKDB_LOGINLOGLISTROW>()},
                  {kWithUser, RowOf<LoginDepartmentRow>()},
                  {kWithUser, RowWithMarks<LoginCheckedRow>()},
                  {kWithTerminal, RowWithMarks<LoginTerminalRow>()},
                  {kWithTerminal, RowOf<LoginReservedRow>({Column("L.reserved", &LoginReservedRow::reserved)})},
                  {kScopeView, RowOf<LoginTerminalRow>()}},
        .searches = kSearches,
        .resultFilters = kResultFilters};
    return family;
}

const EventFamily& MultiServerFamily() {
    static const EventFamily family = {.kind = ListKind::LoginLogENT,
                                       .types = {{kEventView, RowOf<GKDB_LOGINLOGLISTROWENT>()},
                                                 {kWithUser, RowOf<LoginDepartmentRowENT>()},
                                                 {kWithUser, RowWithMarks<LoginCheckedRowENT>()},
                                                 {kWithTerminalENT, RowWithMarks<LoginTerminalRowENT>()}},
                                       .searches = kSearchesENT,
                                       .resultFilters = kResultFiltersENT};
    return family;
}

bool IsKindOfCheck(std::int32_t authtype) {
    const auto within = [&](AuthRequestKind first, AuthRequestKind last) {
        return authtype >= static_cast<std::int32_t>(first) && authtype <= static_cast<std::int32_t>(last);
    };
    return within(AuthRequestKind::Fingerprint, AuthRequestKind::AllFactors) ||
           within(AuthRequestKind::Identify, AuthRequestKind::IdentifyInGroup);
}

Sql ConditionOf(const CStore& store, const EventFamily& family, const GKDB_LOGINLOGQUERY& query) {
    const bool hasMarks = store.Installation().SchemaVersion() >= kFirstVersionWithMarks;
    Require(hasMarks || query.listtype <= LoginLogListType::WithDepartment);
    Require(query.searchauthtype == 0 || IsKindOfCheck(query.searchauthtype));
    const std::string_view dateColumn = Choose(kDateColumns, query.searchdatetype);
    const char* const checkedFilter = Choose(kCheckedFilters, query.searchchecked);

    return Between(hasMarks ? dateColumn : "L.logtime", query.fromdate, query.todate)
        .And({hasMarks ? checkedFilter : ""})
        .And({Choose(family.resultFilters, query.searchauthresult)})
        .And(Matching(IdOrAny("L.authtype", query.searchauthtype)))
        .And(BindCondition(store, Choose(family.searches, query.searchtype), {.keyword = query.keyword}));
}

ListPlan Plan(const CStore& store, const EventFamily& family, const GKDB_LOGINLOGQUERY* query) {
    constexpr GKDB_LOGINLOGQUERY kNewestFirst = {.sortkey = LoginLogSortKey::Time, .sortorder = SortOrder::Descending};
    const GKDB_LOGINLOGQUERY& chosen = query ? *query : kNewestFirst;
    const EventList& type = Choose(family.types, chosen.listtype);
    const SortColumn& sort = Choose(kSortColumns, chosen.sortkey);
    Sql condition = query ? ConditionOf(store, family, *query) : Sql();
    ListPlan plan = {.kind = family.kind,
                     .listType = static_cast<std::int32_t>(chosen.listtype),
                     .row = type.row,
                     .source = std::string(type.source),
                     .condition = std::move(condition)};
    // The view of the scopes holds an event once for each scope of its user, so its rows have no key.
    if (type.source == kScopeView) {
        plan.order = OrderBy(sort.column, chosen.sortorder, kKey);
    } else {
        SortInPages(plan, sort.column, sort.nullable, chosen.sortorder, kKey);
    }
    return plan;
}

}  // namespace

Planner LoginLogList(GKDB_LOGINLOGQUERY* query, std::uint32_t privid) {
    return [query, privid](const CStore& store, ListUse) {
        if (query && query->listtype == LoginLogListType::InScope && store.Kind() == DatabaseKind::File) {
            query->listtype = LoginLogListType::WithTerminal;
        }
        ListPlan plan = Plan(store, PlainFamily(), query);
        if (query && store.Kind() == DatabaseKind::SqlServer && HasScope(privid)) {
            plan.condition.And(Matching({{"privid", static_cast<std::int32_t>(privid)}}));
        }
        return plan;
    };
}

Planner LoginLogListENT(const GKDB_LOGINLOGQUERY* query) {
    return [query](const CStore& store, ListUse) { return Plan(store, MultiServerFamily(), query); };
}

}  // namespace gk::db
