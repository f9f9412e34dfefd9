#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/db/fixture.h"

namespace gk::db {

/// Fills a database for the tests of the lists.
///
///     user    name  group  privilege  expires  auth type  employee  department
///     a 1001  Dora  2      1          2029     1          A1        Sales
///     b 1002  Carl  1      3          2027     2          A2        Works
///     c 2003  Bea   1      2          2030     1          B3        Sales
///     d 2004  A_%l  3      5          2028     4          B4        Audit
///
///     terminal  status  takes    reserved  saved  queued, in this order
///     1 Gate    0       fingers  a c       a b    c first, d third
///     2 Cellar  8       cards    b d       c d    a second
///     3 Garden  1       fingers
///
/// Every user is linked to terminals 1 and 2. Privilege 5 has b, c and terminals 2, 3 in its scope; privilege 6 has c,
/// d and terminal 1. With `hasServers` all this is on server 1. Server 2 then has terminal 1 "Annex", in the scope of
/// privilege 5, where c is reserved, saved and queued last; and terminal 2 without a name.
void FillSampleSite(GKDB_HANDLE handle, testkit::CManualClock& clock, bool hasServers);

/// The server, the terminal and the user's letter, of those that the row has: "21c".
template <class Row>
std::string Describe(const Row& row) {
    if constexpr (requires { row.user; }) return Describe(row.user);
    std::string text;
    if constexpr (requires { row.serverid; }) text += std::to_string(row.serverid);
    if constexpr (requires { row.nodeid; }) text += std::to_string(row.nodeid);
    if constexpr (requires { row.userid; }) text += static_cast<char>('a' + row.userid.View().back() - '1');
    return text;
}

template <class Query>
struct SearchCase {
    decltype(Query::searchtype) search;
    const char* keyword;
    const char* rows;
    decltype(Query::sortkey) sortKey{};
    std::int32_t privid = 5;
    const char* serverid = "1";
};

/// The count and the one-call list of a family.
template <class Query>
struct Family {
    ResultCode (*count)(GKDB_HANDLE, const Query*, std::int32_t*, GKDB_ERRORINFO*);
    ResultCode (*list)(GKDB_HANDLE, const Query*, std::int32_t, std::int32_t, void*, std::int32_t*, GKDB_ERRORINFO*);

    /// Expects the rows of each case, their count, and exactly the reverse in descending order.
    template <class Row>
    void Expect(GKDB_HANDLE handle, decltype(Query::listtype) type, const std::vector<SearchCase<Query>>& cases) const {
        for (const SearchCase<Query>& test : cases) {
            SCOPED_TRACE(fmt::format("list type {}, search {} for '{}', sort key {}", static_cast<int>(type),
                                     static_cast<int>(test.search), test.keyword, static_cast<int>(test.sortKey)));
            Query query = {.privid = test.privid, .listtype = type, .searchtype = test.search, .sortkey = test.sortKey};
            query.keyword = test.keyword;
            query.serverid = test.serverid;
            if constexpr (requires { query.searchdate; }) query.searchdate = At(2028, 1, 1, 18);

            std::vector<std::string> rows = Rows<Row>(handle, query);
            EXPECT_EQ(fmt::to_string(fmt::join(rows, " ")), test.rows);
            std::int32_t counted = -1;
            EXPECT_OK(count(handle, &query, &counted, nullptr));
            EXPECT_EQ(counted, std::ssize(rows));

            query.sortorder = SortOrder::Descending;
            std::ranges::reverse(rows);
            EXPECT_EQ(Rows<Row>(handle, query), rows);
        }
    }

    template <class Row>
    std::vector<std::string> Rows(GKDB_HANDLE handle, const Query& query) const {
        std::vector<std::string> rows;
        for (const Row& row : ListRows<Row>(list, handle, &query))
            rows.push_back(Describe(row));
        return rows;
    }

    /// The outcomes of the count and of the list.
    std::pair<ResultCode, ResultCode> Try(GKDB_HANDLE handle, int type, int search, int sortKey = 0) const {
        Query query = {.listtype = decltype(Query::listtype){type},
                       .searchtype = decltype(Query::searchtype){search},
                       .sortkey = decltype(Query::sortkey){sortKey}};
        query.keyword = "1";
        UserRecordRow largestRow;
        std::int32_t counted = 0;
        return {count(handle, &query, &counted, nullptr), list(handle, &query, 0, 1, &largestRow, nullptr, nullptr)};
    }
};

inline constexpr std::pair kRefused = {GKDBSVR_ERR_INVALID_PARAM, GKDBSVR_ERR_INVALID_PARAM};
inline constexpr std::pair kOnlyCounted = {kOk, GKDBSVR_ERR_INVALID_PARAM};
inline constexpr std::pair kFailsInDatabase = {GKDBSVR_ERR_SQLEXECDIRECT, GKDBSVR_ERR_SQLEXECDIRECT};

}  // namespace gk::db
