#include "tests/db/sample_site.h"

namespace gk::db {
namespace {

using Query = GKDB_LOGINLOGQUERY;
using Type = LoginLogListType;

const OleDate kDay = At(2026, 3, 5);
const OleDate kEndOfDay = At(2026, 3, 5, 23, 59, 59);

struct SampleEvent {
    int hour;
    const char* user;
    std::int32_t node;
    std::int32_t authtype;
    std::int32_t result;
    std::int32_t function;
};

/// They get the indexes 1 to 5. The server stored them in the reverse order, and the first is checked. The last one is
/// of the next day and of nobody.
constexpr SampleEvent kEvents[] = {{9, "2003", 2, 128, 0, 1},
                                   {0, "1001", 1, 2, 256, 3},
                                   {20, "1002", 3, 4, 5, 2},
                                   {12, "2004", 1, 1, 8, 0},
                                   {24, "", 2, 1, 7, 0}};

template <class Event>
Event EventAt(std::int32_t position) {
    const SampleEvent& sample = kEvents[position];
    return {.nodeindex = 70 + position,
            .logtime = kDay + std::chrono::hours(sample.hour),
            .userid = FixedText<16>(sample.user),
            .nodeid = sample.node,
            .authtype = sample.authtype,
            .authresult = sample.result,
            .openresult = 6,
            .functionno = sample.function,
            .slogtime = kEndOfDay - std::chrono::hours(position),
            .Checked = position == 0};
}

void WriteEvents(GKDB_HANDLE handle) {
    for (std::int32_t position = 0; position < std::ssize(kEvents); ++position) {
        auto event = EventAt<GKDB_LOGINLOGINFO>(position);
        event.reserved = "key";
        ASSERT_OK(GKDB_WriteLoginEventLog(handle, &event, nullptr, kCommit));
    }
}

template <class Row>
std::string Indexes(const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows)
        text += std::to_string(row.logindex);
    return text;
}

Query OfTheDay(Query query) {
    query.fromdate = kDay;
    query.todate = kEndOfDay;
    return query;
}

Query Searching(LoginLogSearch search, const char* keyword) {
    return {.searchtype = search, .keyword = FixedText<52>(keyword)};
}

template <class Row>
std::vector<Row> Events(GKDB_HANDLE handle, Query* query, std::uint32_t privid = 1) {
    return ListRows<Row>(
        [&](auto, auto start, auto max, auto rows, auto fetched, auto error) {
            return GKDB_GetLoginEventLogListEx(handle, query, start, max, rows, fetched, &privid, 0, 0, error);
        },
        handle);
}

template <class Row>
std::string EventsOf(GKDB_HANDLE handle, Type type, Query query, std::uint32_t privid = 1) {
    query = OfTheDay(query);
    query.listtype = type;
    std::int32_t count = -1;
    EXPECT_OK(GKDB_GetLoginEventLogCount(handle, &query, &count, privid, nullptr));
    const std::vector<Row> rows = Events<Row>(handle, &query, privid);
    EXPECT_EQ(count, std::ssize(rows));
    return Indexes(rows);
}

TEST_P(BaseSchema, AccessLogLists) {
    using Search = LoginLogSearch;
    using Sort = LoginLogSortKey;
    FillSampleSite(m_db, m_clock, false);
    WriteEvents(m_db);

    const std::pair<Query, const char*> cases[] = {
        {{}, "1234"},
        {Searching(Search::UserIdPrefix, "100"), "23"},
        {Searching(Search::Node, "1"), "24"},
        {Searching(Search::DepartmentPrefix, "sal"), "12"},
        {Searching(Search::UserNamePrefix, "C"), "3"},
        {Searching(Search::NodeNamePrefix, "Ga"), "234"},
        {Searching(Search::EmployeeNoPrefix, "B"), "14"},
        {Searching(Search::FunctionNo, "3"), "2"},
        {{.searchauthtype = 128}, "1"},
        {{.searchauthresult = ResultFilter::Succeeded}, "124"},
        {{.searchauthresult = ResultFilter::Failed}, "3"},
        {{.searchdatetype = LoginLogDate::ServerTime}, "12345"},
        {{.searchchecked = CheckedFilter::Checked}, "1"},
        {{.searchchecked = CheckedFilter::Unchecked}, "234"},
        {{.sortkey = Sort::Time, .sortorder = SortOrder::Descending}, "3412"},
        {{.sortkey = Sort::UserId}, "2314"},
        {{.sortkey = Sort::UserName}, "4132"},
        {{.sortkey = Sort::Node}, "2413"},
        {{.sortkey = Sort::AuthKind}, "4231"},
        {{.sortkey = Sort::AuthResult}, "1342"},
        {{.sortkey = Sort::FunctionNo}, "4132"},
        {{.sortkey = Sort::Department}, "4123"},
        {{.sortkey = Sort::ServerTime}, "4321"},
        {{.sortkey = Sort::Checked}, "2341"},
        {{.sortkey = Sort::NodeName}, "1324"},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(EventsOf<GKDB_LOGINLOGLISTROW>(m_db, Type::Events, query), expected);
        EXPECT_EQ(EventsOf<LoginTerminalRow>(m_db, Type::WithTerminal, query), expected);
    }
    EXPECT_EQ(EventsOf<LoginDepartmentRow>(m_db, Type::WithDepartment, {.sortkey = Sort::UserId}), "2314");
    EXPECT_EQ(Indexes(Events<GKDB_LOGINLOGLISTROW>(m_db, nullptr)), "53412");

    Query query = OfTheDay({.listtype = Type::WithChecked});
    EXPECT_TRUE(SameBytes(Events<LoginCheckedRow>(m_db, &query).at(0), {.rowno = 1,
                                                                        .logindex = 1,
                                                                        .logtime = At(2026, 3, 5, 9),
                                                                        .userid = FixedText<16>("2003"),
                                                                        .username = FixedText<51>("Bea"),
                                                                        .department = FixedText<50>("Sales"),
                                                                        .nodeid = 2,
                                                                        .authtype = 128,
                                                                        .functionno = 1,
                                                                        .slogtime = kEndOfDay,
                                                                        .Checked = 1}));
    query.listtype = Type::WithReserved;
    const LoginReservedRow row = Events<LoginReservedRow>(m_db, &query).at(0);
    EXPECT_EQ(row.nodename, "Cellar");
    EXPECT_EQ(row.reserved, "key");

    // Only SQL Server limits an operator to a scope.
    EXPECT_EQ(EventsOf<LoginTerminalRow>(m_db, Type::InScope, {}, 6), m_cluster ? "14" : "1234");
    query.listtype = Type::InScope;
    Events<LoginTerminalRow>(m_db, &query, 6);
    EXPECT_EQ(query.listtype, m_cluster ? Type::InScope : Type::WithTerminal);

    for (Query refused : {Query{.listtype = Type{6}},
                          {.searchtype = Search{9}},
                          {.searchauthtype = 9},
                          {.sortkey = Sort{12}},
                          {.sortorder = SortOrder{2}},
                          {.searchchecked = CheckedFilter{3}}}) {
        std::int32_t count = 0;
        EXPECT_EQ(GKDB_GetLoginEventLogCount(m_db, &refused, &count, 1, nullptr), GKDBSVR_ERR_INVALID_PARAM);
    }
}

TEST_P(BaseSchema, AnAccessEventIsStoredOnce) {
    WriteEvents(m_db);
    auto event = EventAt<GKDB_LOGINLOGINFO>(1);
    GKDB_LOGINLOGINFO loaded;
    ASSERT_OK(GKDB_GetLoginEventLog(m_db, 2, &loaded, nullptr));
    event.logindex = 2;
    EXPECT_TRUE(SameBytes(loaded, event));

    // A repeat in the middle of a batch spoils nothing.
    GKDB_ERRORINFO error;
    event.nodeid = 7;
    EXPECT_OK(GKDB_WriteLoginEventLog(m_db, &event, nullptr, kLeaveOpen));
    EXPECT_EQ(GKDB_WriteLoginEventLog(m_db, &loaded, &error, kLeaveOpen), GKDBSVR_ERR_DATA_DUPLICATED);
    EXPECT_EQ(error.sqlstate, "23000");
    event.authresult = 0;
    event.nodeid = 8;
    EXPECT_OK(GKDB_WriteLoginEventLog(m_db, &event, nullptr, kCommit));
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_LOG"), "7");

    std::int32_t node = 0;
    EXPECT_OK(GKDB_GetLatestLogUserInTerminal(m_db, "1001", &node, nullptr));
    EXPECT_EQ(node, 8);
    EXPECT_EQ(GKDB_GetLatestLogUserInTerminal(m_db, "1002", &node, nullptr), GKDBSVR_ERR_NODATA_QUERIED);

    // Both ends of a range belong to it, and an index is never given again.
    EXPECT_OK(GKDB_DeleteLoginEventLog(m_db, kDay, At(2026, 3, 5, 20), nullptr, kCommit));
    EXPECT_OK(GKDB_WriteLoginEventLog(m_db, &event, nullptr, kCommit));
    const auto left = Events<GKDB_LOGINLOGLISTROW>(m_db, nullptr);
    ASSERT_EQ(left.size(), 2U);
    EXPECT_EQ(left[0].userid, "");
    EXPECT_GT(left[1].logindex, 7);
}

TEST_P(BaseSchema, AMarkingFetchMarksAllOfItsRowsOrNone) {
    WriteEvents(m_db);
    Query unseen = OfTheDay({.searchchecked = CheckedFilter::Unchecked});
    const std::uint32_t privid = 1;
    std::array<GKDB_LOGINLOGLISTROW, 2> rows;
    const auto fetchAndMark = [&] {
        return GKDB_GetLoginEventLogListEx(m_db, &unseen, 0, 2, rows.data(), nullptr, &privid, 1, 1, nullptr);
    };

    Execute("CREATE UNIQUE INDEX obstacle ON HVGK_LOG (Checked) WHERE logindex IN (1, 3)");
    EXPECT_NE(fetchAndMark(), kOk);
    EXPECT_EQ(Indexes(Events<GKDB_LOGINLOGLISTROW>(m_db, &unseen)), "234");

    Execute("DROP INDEX obstacle");
    EXPECT_OK(fetchAndMark());
    EXPECT_EQ(Indexes(Events<GKDB_LOGINLOGLISTROW>(testkit::COpenDatabase(), &unseen)), "4");
}

TEST_P(MultiServerSchema, AccessLog) {
    FillSampleSite(m_db, m_clock, true);
    auto event = EventAt<GKDB_LOGINLOGINFOENT>(1);
    for (event.serverid = 1; event.serverid <= 2; ++event.serverid) {
        ASSERT_OK(GKDB_WriteLoginEventLogENT(m_db, &event, nullptr, kCommit));
    }
    GKDB_LOGINLOGINFOENT loaded;
    ASSERT_OK(GKDB_GetLoginEventLogENT(m_db, 2, &loaded, nullptr));
    EXPECT_EQ(loaded.serverid, 2);
    EXPECT_EQ(GKDB_WriteLoginEventLogENT(m_db, &loaded, nullptr, kCommit), GKDBSVR_ERR_DATA_DUPLICATED);

    const auto list = [](auto handle, Query query, auto start, auto max, auto rows, auto fetched, auto error) {
        query = OfTheDay(query);
        return GKDB_GetLoginEventLogListExENT(handle, &query, start, max, rows, fetched, 0, 0, error);
    };
    EXPECT_EQ(Indexes(ListRows<GKDB_LOGINLOGLISTROWENT>(list, m_db, Searching(LoginLogSearch::ServerENT, "2"))), "2");
    EXPECT_EQ(Indexes(ListRows<LoginDepartmentRowENT>(
                  list, m_db, Query{.listtype = Type::WithDepartment, .searchauthresult = ResultFilter::Failed})),
              "12");
    EXPECT_EQ(Indexes(ListRows<LoginCheckedRowENT>(
                  list, m_db, Query{.listtype = Type::WithChecked, .searchauthresult = ResultFilter::Succeeded})),
              "");
    const auto rows = ListRows<LoginTerminalRowENT>(
        list, m_db, Query{.listtype = Type::WithTerminal, .sortkey = LoginLogSortKey::NodeName});
    ASSERT_EQ(Indexes(rows), "21");
    EXPECT_EQ(rows[0].serverid, 2);
    EXPECT_EQ(rows[0].nodename, "Annex");
}

TEST_F(FileDatabase, WritesToTheLogAndAttendanceDatabases) {
    const Path attendanceFile = m_home->File("attendance.db");
    ReplaceFile(attendanceFile, "");
    CConnection attendance({attendanceFile}, {.autoCommit = true});
    attendance.Define("CREATE TABLE pa180s (cmp TEXT, emp TEXT, idtype TEXT, idtime {time}, idday TEXT)");
    Reopen(CSettings().Set(GK_DB_ATTENDANCE_SOURCE, attendanceFile.string()));
    const GKDB_LOGINLOGINFO event = {
        .logtime = At(2009, 3, 5, 14, 7, 9), .userid = FixedText<16>("2048"), .functionno = 3};

    GKDB_HANDLE handle = nullptr;
    ASSERT_OK(GKDB_ConnectToAttendanceDatabase(&handle));
    EXPECT_OK(GKDB_WriteLoginEventLogD(handle, &event, nullptr, kCommit));
    GKDB_CloseODBC(handle);
    CStatement row =
        attendance.Query({"SELECT cmp || ' ' || emp || ' ' || idtype || ' ' || idday, idtime FROM pa180s"});
    ASSERT_TRUE(row.Next());
    EXPECT_EQ(row.ReadText(), "E 2048 3 20090305");
    EXPECT_EQ(row.ReadDate(), event.logtime);

    // Each database has a transaction of its own.
    EXPECT_OK(GKDB_WriteLoginEventLog(m_db, &event, nullptr, kLeaveOpen));
    ASSERT_OK(GKDB_ConnectToLogDatabase(&handle));
    EXPECT_OK(GKDB_WriteLoginEventLog(handle, &event, nullptr, kCommit));
    GKDB_CloseODBC(handle);
    ASSERT_OK(GKDB_ConnectToODBC(&handle, "raduzuvevorud", nullptr, "907390"));
    EXPECT_EQ(GKDB_WriteLoginEventLog(handle, &event, nullptr, kCommit), GKDBSVR_ERR_DATA_DUPLICATED);
    GKDB_CloseODBC(handle);
}

TEST_P(BaseSchema, SystemLog) {
    using enum SystemCategory;
    using Sort = SystemLogSortKey;
    FillSampleSite(m_db, m_clock, false);
    GKDB_SYSLOGINFO events[] = {
        {.logtime = kEndOfDay,
         .userid = FixedText<16>("1001"),
         .source = 2,
         .category = Terminal,
         .logaction = SystemAction{7},
         .result = 0x80000001,
         .detail = FixedText<100>("it's")},
        {.logtime = kDay, .userid = FixedText<16>("2003"), .source = 3, .category = User, .logaction = SystemAction{6}},
        {.logtime = At(2026, 3, 5, 8),
         .userid = FixedText<16>("1002"),
         .source = 1,
         .category = Terminal,
         .logaction = SystemAction{5}},
        {.logtime = At(2026, 3, 6), .category = System}};
    for (const GKDB_SYSLOGINFO& event : events)
        ASSERT_OK(GKDB_WriteSystemEventLog(m_db, &event, nullptr, kCommit));
    GKDB_SYSLOGINFO loaded;
    ASSERT_OK(GKDB_GetSystemEventLog(m_db, 1, &loaded, nullptr));
    events[0].logindex = 1;
    EXPECT_TRUE(SameBytes(loaded, events[0]));

    std::pair<GKDB_SYSLOGQUERY, const char*> cases[] = {
        {{}, "123"},
        {{.searchcategory = Terminal}, "13"},
        {{.searchcategory = Terminal, .searchresult = ResultFilter::Succeeded}, "3"},
        {{.searchresult = ResultFilter::Failed}, "1"},
        {{.sortkey = Sort::Time}, "231"},
        {{.sortkey = Sort::UserId}, "132"},
        {{.sortkey = Sort::UserName}, "231"},
        {{.sortkey = Sort::Source}, "312"},
        {{.sortkey = Sort::Category}, "213"},
        {{.sortkey = Sort::Action}, "321"},
        {{.sortkey = Sort::Result, .sortorder = SortOrder::Descending}, "321"}};
    for (auto& [query, expected] : cases) {
        query.fromdate = kDay;
        query.todate = kEndOfDay;
        EXPECT_EQ(Indexes(ListRows<GKDB_SYSLOGLISTROW>(GKDB_GetSystemEventLogListEx, m_db, &query)), expected);
    }
    EXPECT_EQ(Indexes(ListRows<GKDB_SYSLOGLISTROW>(GKDB_GetSystemEventLogListEx, m_db, nullptr)), "4132");

    const GKDB_SYSLOGQUERY ofServers = {.searchcategory = SystemCategory{4}};
    std::int32_t count = 0;
    EXPECT_EQ(GKDB_GetSystemEventLogCount(m_db, &ofServers, &count, nullptr), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_OK(GKDB_DeleteSystemEventLog(m_db, kDay, kEndOfDay, nullptr, kCommit));
    EXPECT_OK(GKDB_GetSystemEventLogCount(m_db, nullptr, &count, nullptr));
    EXPECT_EQ(count, 1);
}

TEST_P(MultiServerSchema, SystemLog) {
    const GKDB_SYSLOGINFOENT event = {
        .logindex = 1, .logtime = kDay, .source = 3, .source2 = 2, .category = SystemCategory{4}};
    ASSERT_OK(GKDB_WriteSystemEventLogENT(m_db, &event, nullptr, kCommit));
    GKDB_SYSLOGINFOENT loaded;
    ASSERT_OK(GKDB_GetSystemEventLogENT(m_db, 1, &loaded, nullptr));
    EXPECT_TRUE(SameBytes(loaded, event));

    const GKDB_SYSLOGQUERY query = {.searchcategory = event.category, .fromdate = kDay, .todate = kDay};
    EXPECT_EQ(ListRows<GKDB_SYSLOGLISTROWENT>(GKDB_GetSystemEventLogListExENT, m_db, &query).at(0).source2, 2);
}

}  // namespace
}  // namespace gk::db
