#include <cctype>

#include "tests/db/sample_site.h"

// The log's lists read page by page, and its search by user id.

namespace gk::db {
namespace {

using Query = GKDB_LOGINLOGQUERY;
using Type = LoginLogListType;

const OleDate kDay = At(2026, 3, 5);
const OleDate kEndOfDay = At(2026, 3, 5, 23, 59, 59);
constexpr std::int32_t kPage = 7;
constexpr std::int32_t kAll = 300;

/// Ties in every column: five moments, registered users and others, terminals 1 to 3 and one that is not registered.
void WriteEvents(GKDB_HANDLE handle, int count) {
    constexpr const char* kUsers[] = {"1001", "2004", "9999", "1002", "", "2003", "1001"};
    for (int n = 0; n < count; ++n) {
        const GKDB_LOGINLOGINFO event = {.nodeindex = n,
                                         .logtime = kDay + std::chrono::hours(n % 5),
                                         .userid = FixedText<16>(kUsers[n % std::size(kUsers)]),
                                         .nodeid = 1 + n % 4,
                                         .authtype = n % 3 == 0 ? 1 : 4,
                                         .authresult = n % 4 == 0 ? 0 : 5,
                                         .functionno = n % 2,
                                         .slogtime = kEndOfDay - std::chrono::hours(n % 3),
                                         .Checked = n % 5 == 0};
        ASSERT_OK(GKDB_WriteLoginEventLog(handle, &event, nullptr, kCommit));
    }
}

/// Each row's number and index, which tell its place and which row it is.
template <class Row>
std::vector<std::pair<std::int32_t, std::int32_t>> Places(const std::vector<Row>& rows) {
    std::vector<std::pair<std::int32_t, std::int32_t>> places;
    for (const Row& row : rows)
        places.emplace_back(row.rowno, row.logindex);
    return places;
}

template <class Row>
std::vector<Row> Window(GKDB_HANDLE handle, Query query, std::int32_t start, std::int32_t max) {
    const std::uint32_t privid = 1;
    std::vector<Row> rows(max);
    std::int32_t fetched = 0;
    EXPECT_OK(GKDB_GetLoginEventLogListEx(handle, &query, start, max, rows.data(), &fetched, &privid, 0, 0, nullptr));
    rows.resize(fetched);
    return rows;
}

/// Page after page with one call each, until a page is short.
template <class Row>
std::vector<Row> InPages(GKDB_HANDLE handle, const Query& query) {
    std::vector<Row> all;
    for (std::int32_t start = 0;; start += kPage) {
        const std::vector<Row> page = Window<Row>(handle, query, start, kPage);
        all.insert(all.end(), page.begin(), page.end());
        if (page.size() < kPage) return all;
    }
}

/// The same through an open list.
template <class Row>
std::vector<Row> ThroughOpenList(GKDB_HANDLE handle, Query query) {
    GKDB_LISTHANDLE list = nullptr;
    std::int32_t count = 0;
    EXPECT_OK(GKDB_OpenLoginEventLogList(handle, &query, &count, &list, 1, nullptr));
    std::vector<Row> all(count + kPage);
    for (std::int32_t start = 0; start < count; start += kPage) {
        std::int32_t fetched = 0;
        EXPECT_OK(GKDB_GetLoginEventLogList(handle, list, start, kPage, all.data() + start, &fetched, 0, 0, nullptr));
    }
    EXPECT_OK(GKDB_CloseLoginEventLogList(handle, list, nullptr));
    all.resize(count);
    return all;
}

template <class Row>
void ExpectPagesOfTheWhole(GKDB_HANDLE handle, Query query) {
    query.fromdate = kDay;
    query.todate = kEndOfDay;
    const auto whole = Places(Window<Row>(handle, query, 0, kAll));
    ASSERT_GT(whole.size(), 3U * kPage);
    EXPECT_EQ(Places(InPages<Row>(handle, query)), whole);
    EXPECT_EQ(Places(ThroughOpenList<Row>(handle, query)), whole);
    // A window that no page ended before is counted out as well.
    EXPECT_EQ(Places(Window<Row>(handle, query, 3, kPage)), std::vector(whole.begin() + 3, whole.begin() + 3 + kPage));
}

TEST_P(BaseSchema, PagesOfTheAccessLogAreThoseOfTheWholeList) {
    FillSampleSite(m_db, m_clock, false);
    WriteEvents(m_db, 45);
    for (std::int32_t key = 0; key <= static_cast<std::int32_t>(LoginLogSortKey::NodeName); ++key) {
        for (const SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
            SCOPED_TRACE(testing::Message() << "sort key " << key << ", order " << static_cast<int>(order));
            const Query query = {.sortkey = LoginLogSortKey{key}, .sortorder = order};
            ExpectPagesOfTheWhole<GKDB_LOGINLOGLISTROW>(m_db, query);
            ExpectPagesOfTheWhole<LoginTerminalRow>(m_db, {.listtype = Type::WithTerminal,
                                                           .searchauthresult = ResultFilter::Failed,
                                                           .sortkey = query.sortkey,
                                                           .sortorder = order});
        }
    }
    ExpectPagesOfTheWhole<LoginTerminalRow>(m_db, {.listtype = Type::InScope, .sortkey = LoginLogSortKey::Time});
}

TEST_P(BaseSchema, APageGoesOnAfterTheLastRowOfThePageBefore) {
    WriteEvents(m_db, 30);
    const Query query = {.fromdate = kDay, .todate = kEndOfDay, .sortkey = LoginLogSortKey::Time};
    const auto whole = Places(Window<GKDB_LOGINLOGLISTROW>(m_db, query, 0, kAll));
    Window<GKDB_LOGINLOGLISTROW>(m_db, query, 0, kPage);

    // An event that comes before them does not push the rows already seen into the next page.
    const GKDB_LOGINLOGINFO earlier = {.nodeindex = 99, .logtime = kDay, .userid = FixedText<16>("1001"), .nodeid = 1};
    ASSERT_OK(GKDB_WriteLoginEventLog(m_db, &earlier, nullptr, kCommit));
    const auto second = Places(Window<GKDB_LOGINLOGLISTROW>(m_db, query, kPage, kPage));
    ASSERT_EQ(second.size(), kPage);
    EXPECT_EQ(second.front(), std::pair(kPage + 1, whole[kPage].second));
    EXPECT_EQ(second.back().second, whole[2 * kPage - 1].second);

    // When the last row of the page before has gone, the rows before the page are counted.
    Execute(fmt::format("DELETE FROM HVGK_LOG WHERE logindex = {}", second.back().second));
    const auto now = Places(Window<GKDB_LOGINLOGLISTROW>(m_db, query, 0, kAll));
    EXPECT_EQ(Places(Window<GKDB_LOGINLOGLISTROW>(m_db, query, 2 * kPage, kPage)),
              std::vector(now.begin() + 2 * kPage, now.begin() + 3 * kPage));
}

TEST_P(BaseSchema, PagesOfTheSystemLogAreThoseOfTheWholeList) {
    for (int n = 0; n < 30; ++n) {
        const GKDB_SYSLOGINFO event = {.logtime = kDay + std::chrono::hours(n % 4),
                                       .userid = FixedText<16>(n % 3 == 0 ? "" : "1001"),
                                       .source = n % 5,
                                       .category = SystemCategory{1 + n % 3},
                                       .logaction = SystemAction{n % 2},
                                       .result = static_cast<std::uint32_t>(n % 2)};
        ASSERT_OK(GKDB_WriteSystemEventLog(m_db, &event, nullptr, kCommit));
    }
    Execute("UPDATE HVGK_SYSTEMLOG SET source = NULL WHERE logindex % 7 = 0");
    const auto indexes = [](const std::vector<GKDB_SYSLOGLISTROW>& rows) {
        std::vector<std::pair<std::int32_t, std::int32_t>> places;
        for (const GKDB_SYSLOGLISTROW& row : rows)
            places.emplace_back(row.rowno, row.logindex);
        return places;
    };
    for (std::int32_t key = 0; key <= static_cast<std::int32_t>(SystemLogSortKey::Result); ++key) {
        for (const SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
            SCOPED_TRACE(testing::Message() << "sort key " << key << ", order " << static_cast<int>(order));
            const GKDB_SYSLOGQUERY query = {
                .fromdate = kDay, .todate = kEndOfDay, .sortkey = SystemLogSortKey{key}, .sortorder = order};
            std::vector<GKDB_SYSLOGLISTROW> whole(kAll);
            std::int32_t fetched = 0;
            ASSERT_OK(GKDB_GetSystemEventLogListEx(m_db, &query, 0, kAll, whole.data(), &fetched, nullptr));
            whole.resize(fetched);
            std::vector<GKDB_SYSLOGLISTROW> paged;
            for (std::int32_t start = 0; start < fetched; start += kPage) {
                std::vector<GKDB_SYSLOGLISTROW> page(kPage);
                std::int32_t got = 0;
                ASSERT_OK(GKDB_GetSystemEventLogListEx(m_db, &query, start, kPage, page.data(), &got, nullptr));
                paged.insert(paged.end(), page.begin(), page.begin() + got);
            }
            EXPECT_EQ(indexes(paged), indexes(whole));
        }
    }
}

/// Whether the id, in its stored form, begins with the keyword, with ASCII letters in either case.
bool BeginsWith(std::string id, std::string keyword) {
    constexpr std::size_t kStoredLength = 15;
    std::string stored = id.append(kStoredLength - id.size(), '0');
    const auto small = [](std::string text) {
        for (char& character : text)
            if (character >= 'A' && character <= 'Z') character = static_cast<char>(std::tolower(character));
        return text;
    };
    return small(std::move(stored)).starts_with(small(std::move(keyword)));
}

TEST_P(BaseSchema, TheSearchByUserIdFindsTheIdsThatBeginWithTheKeyword) {
    // Around the edges of a range: letters of either case and the characters after them, the last ASCII character,
    // others, and those that a match must take literally.
    const std::string ids[] = {"az1",
                               "AZ2",
                               "aZ",
                               "a{",
                               "a[",
                               "a`",
                               "A@",
                               "a~\x7f",
                               "a\x7f",
                               "\x7f",
                               "b",
                               "\xc3\xa9"
                               "1",
                               "\xc3\x89"
                               "2",
                               "%1",
                               "_a",
                               "!x",
                               "a%"};
    for (std::size_t n = 0; n < std::size(ids); ++n) {
        const GKDB_LOGINLOGINFO event = {.nodeindex = static_cast<std::int32_t>(n),
                                         .logtime = kDay + std::chrono::minutes(n),
                                         .userid = FixedText<16>(ids[n]),
                                         .nodeid = 1};
        ASSERT_OK(GKDB_WriteLoginEventLog(m_db, &event, nullptr, kCommit));
    }
    const std::string keywords[] = {"",  "a",    "A",     "az",       "AZ",       "aZ1", "a[", "a`", "a@", "a~",
                                    "~", "\x7f", "a\x7f", "\xc3\xa9", "\xc3\x89", "%",   "_",  "!",  "a%", "c"};
    for (const std::string& keyword : keywords) {
        std::string expected;
        for (std::size_t n = 0; n < std::size(ids); ++n) {
            if (BeginsWith(ids[n], keyword)) expected += std::to_string(n + 1) + ' ';
        }
        Query query = {.searchtype = LoginLogSearch::UserIdPrefix,
                       .keyword = FixedText<52>(keyword),
                       .fromdate = kDay,
                       .todate = kEndOfDay};
        const auto found = [](const auto& rows) {
            std::string text;
            for (const auto& [rowno, logindex] : Places(rows))
                text += std::to_string(logindex) + ' ';
            return text;
        };
        EXPECT_EQ(found(Window<GKDB_LOGINLOGLISTROW>(m_db, query, 0, kAll)), expected) << "keyword " << keyword;
        query.listtype = Type::WithDepartment;
        EXPECT_EQ(found(Window<LoginDepartmentRow>(m_db, query, 0, kAll)), expected) << "keyword " << keyword;
    }
}

}  // namespace
}  // namespace gk::db
