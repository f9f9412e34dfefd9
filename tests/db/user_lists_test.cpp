#include "tests/db/sample_site.h"

namespace gk::db {
namespace {

using enum UserSearch;
using Type = UserListType;
using Sort = UserSortKey;

constexpr Family<GKDB_USERQUERY> kPlain = {GKDB_GetUserCount, GKDB_GetUserListEx};
constexpr Family<GKDB_USERQUERY> kScoped = {GKDB_GetPrivUserCount, GKDB_GetPrivUserListEx};
constexpr Family<GKDB_USERQUERY> kMultiServer = {GKDB_GetUserCountENT, GKDB_GetUserListExENT};
constexpr Family<GKDB_USERQUERY> kScopedMultiServer = {GKDB_GetPrivUserCountENT, GKDB_GetPrivUserListExENT};

TEST_P(BaseSchema, UserLists) {
    FillSampleSite(m_db, m_clock, false);
    kPlain.Expect<GKDB_USERLISTROW>(m_db, Type::Users,
                                    {{All, "", "a b c d"},
                                     {All, "", "d c b a", Sort::Name},
                                     {All, "", "b c a d", Sort::GroupId},
                                     {All, "", "a c b d", Sort::Privilege},
                                     {All, "", "b d a c", Sort::Expiry},
                                     {UserIdPrefix, "200", "c d"},
                                     {NamePrefix, "b", "c"},
                                     {NamePrefix, "A_%", "d"},
                                     {NamePrefix, "_", ""},
                                     {NamePrefix, "%", ""},
                                     {NamePrefix, "[a-z]!\\", ""},
                                     {NamePrefix, "' OR ''='", ""},
                                     {GroupId, "1", "b c"},
                                     {ExpiredBefore, "", "b"},
                                     {EmployeeNoPrefix, "b", "c d"},
                                     {Ordinary, "", "b c"},
                                     {OrdinaryOutsideScopeOf, "6", "b"},
                                     {AnyUserIdPrefix, "1", "a b"},
                                     {InScope, "", "a b c d"},
                                     {NotFingerprintOnly, "", "b d"}});
    kPlain.Expect<UserLinkRow>(m_db, Type::Links,
                               {{All, "", "1a 2a 1b 2b 1c 2c 1d 2d"},
                                {Node, "1", "1a 1b 1c 1d"},
                                {NodeReservedSaved, "1", "1a"},
                                {NodeUnreservedSaved, "1", "1b"},
                                {NodeReservedUnsaved, "1", "1c"},
                                {NodeUnreservedUnsaved, "1", "1d"},
                                {UserReservedSaved, "100", "1a"},
                                {UserUnreservedSaved, "100", "1b"},
                                {UserReservedUnsaved, "100", "2b"},
                                {UserUnreservedUnsaved, "100", "2a"},
                                {NodeSaved, "1", "1a 1b"},
                                {NodeUnsaved, "1", "1c 1d"},
                                {UserSaved, "100", "1a 1b"},
                                {UserUnsaved, "100", "2a 2b"},
                                {NodeSavedNotFingerprintOnly, "1", "1b"},
                                {NodeUnsavedNotFingerprintOnly, "1", "1d"}});
    kPlain.Expect<UserSyncRow>(
        m_db, Type::SyncQueue,
        {{All, "", "1c 2a 1d", Sort::EventTime}, {AnyUserIdPrefix, "2", "1c 1d", Sort::EventTime}});
    kPlain.Expect<UserRecordRow>(m_db, Type::BriefRecords, {{GroupId, "1", "b c"}});
    kPlain.Expect<UserNameRow>(m_db, Type::ScopeNames, {{All, "", "b c c d"}, {InScopeOf, "5", "b c", Sort::Name}});
    kPlain.Expect<UserNameRow>(m_db, Type::Names, {{OrdinaryOutsideScopeOf, "6", "b"}});
    kPlain.Expect<UserEmployeeRow>(m_db, Type::UsersWithEmployeeNo, {{EmployeeNoPrefix, "A", "a b"}});
    kPlain.Expect<UserLinkEmployeeRow>(m_db, Type::LinksWithEmployeeNo, {{EmployeeNoPrefix, "A1", "1a 2a"}});

    EXPECT_EQ(kPlain.Try(m_db, 10, 0), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, -1, 0), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 0, 32), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 0, 0, 6), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 0, 5), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 3, 1), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 0, 6), std::pair(GKDBSVR_ERR_INVALID_PARAM, GKDBSVR_ERR_SQLEXECDIRECT));
    EXPECT_EQ(kPlain.Try(m_db, 0, 22), kFailsInDatabase);
}

TEST_P(BaseSchema, ScopedUserLists) {
    FillSampleSite(m_db, m_clock, false);
    kScoped.Expect<GKDB_USERLISTROW>(m_db, Type::Users,
                                     {{All, "ignored", "b c"},
                                      {All, "", "c b", Sort::Name},
                                      {UserIdPrefix, "1", "b"},
                                      {NamePrefix, "Be", "c"},
                                      {GroupId, "1", "c", {}, 6},
                                      {ExpiredBefore, "", "b"},
                                      {EmployeeNoPrefix, "A", "b"},
                                      {Ordinary, "", "b c c d"},
                                      {InScopeOf, "6", "c d"},
                                      {NotFingerprintOnly, "", "b"}});
    kScoped.Expect<UserNameRow>(m_db, Type::ScopedNames,
                                {{Ordinary, "", "b c d"},
                                 {OrdinaryOutsideScopeOf, "5", "d"},
                                 {AnyUserIdPrefix, "1", "a b"},
                                 {InScope, "", "b c"},
                                 {ScopeMembers, "", "c d", {}, 6},
                                 {GroupInScope, "1", "c", {}, 6},
                                 {InScopeNotFingerprintOnly, "", "b"}});
    kScoped.Expect<UserLinkRow>(m_db, Type::Links,
                                {{Node, "1", "1b 1c", Sort::Name},
                                 {NodeReservedSaved, "1", "1b"},
                                 {NodeUnreservedSaved, "2", "2c"},
                                 {UserReservedSaved, "", "2d"},
                                 {UserUnreservedSaved, "100", "1b"},
                                 {NodeReservedUnsaved, "1", "1c"},
                                 {NodeUnreservedUnsaved, "1", "1d"},
                                 {NodeUnreservedUnsaved, "2", ""},
                                 {UserReservedUnsaved, "100", "2b"},
                                 {UserUnreservedUnsaved, "", "1d"},
                                 {NodeSaved, "1", "1b"},
                                 {NodeUnsaved, "1", "1c"},
                                 {UserSaved, "100", "1b"},
                                 {UserUnsaved, "100", "2b"},
                                 {NodeUnsavedInScope, "2", "2b"},
                                 {NodeSavedInScope, "2", "2c"},
                                 {NodeSavedNotFingerprintOnly, "1", "1b"},
                                 {NodeSavedNotFingerprintOnly, "2", ""},
                                 {NodeUnsavedNotFingerprintOnly, "2", "2b"},
                                 {NodeUnsavedNotFingerprintOnly, "1", ""}});
    kScoped.Expect<UserLinkRow>(m_db, Type::LinksWithTimezone, {{Node, "1", "1b 1c"}});
    kScoped.Expect<UserNameRow>(m_db, Type::ScopedScopeNames, {{InScopeOf, "6", "c d"}});
    kScoped.Expect<UserSyncRow>(m_db, Type::SyncQueue, {{AnyUserIdPrefix, "1", "2a", Sort::EventTime}});
    kScoped.Expect<UserEmployeeRow>(m_db, Type::UsersWithEmployeeNo, {{All, "", "b c"}});
    kScoped.Expect<UserLinkEmployeeRow>(m_db, Type::LinksWithEmployeeNo, {{NodeSaved, "2", "2c"}});

    EXPECT_EQ(kScoped.Try(m_db, 6, 0), kRefused);
    EXPECT_EQ(kScoped.Try(m_db, 0, 33), kRefused);
    EXPECT_EQ(kScoped.Try(m_db, 0, 9), kFailsInDatabase);
    std::int32_t count = 0;
    GKDB_LISTHANDLE list = nullptr;
    EXPECT_OK(GKDB_GetPrivUserCount(m_db, nullptr, &count, nullptr));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(GKDB_OpenPrivUserList(m_db, nullptr, nullptr, &list, nullptr), GKDBSVR_ERR_INVALID_PARAM);
}

TEST_P(MultiServerSchema, UserLists) {
    FillSampleSite(m_db, m_clock, true);
    kMultiServer.Expect<GKDB_USERLISTROW>(m_db, Type::Users,
                                          {{All, "", "d c b a", Sort::Name},
                                           {GroupId, "1", "b c"},
                                           {Ordinary, "", "b c d"},
                                           {OrdinaryOutsideScopeOf, "5", "d"}});
    kMultiServer.Expect<UserLinkRowENT>(m_db, Type::Links,
                                        {{Node, "1", "11a 11b 11c 11d"},
                                         {Node, "1", "21c", {}, 0, "2"},
                                         {NodeReservedSaved, "1", "11a"},
                                         {NodeUnreservedSaved, "1", "11b"},
                                         {NodeReservedUnsaved, "1", "11c"},
                                         {NodeUnreservedUnsaved, "1", "11d"},
                                         {UserReservedSaved, "200", "21c 12d"},
                                         {NodeSaved, "1", "11a 11b"},
                                         {NodeUnsaved, "1", "11c 11d"},
                                         {Server, "2", "21c"}});
    kMultiServer.Expect<UserSyncRowENT>(m_db, Type::SyncQueue, {{All, "", "11c 12a 11d 21c", Sort::EventTime}});
    kMultiServer.Expect<UserRecordRow>(m_db, Type::FullRecords, {{All, "", "a b c d"}});
    kMultiServer.Expect<UserRecordRow>(m_db, Type::ServerRecordsENT, {{Server, "2", "c"}});
    kMultiServer.Expect<UserNameRowENT>(m_db, Type::ScopeNames, {{InScopeOf, "6", "c d"}});
    kMultiServer.Expect<UserNameRowENT>(m_db, Type::Names, {{AnyUserIdPrefix, "1", "a b"}});
    EXPECT_EQ(kMultiServer.Try(m_db, 7, 0), kRefused);
    EXPECT_EQ(kMultiServer.Try(m_db, 1, 14), kRefused) << "it names no server";
    EXPECT_EQ(kMultiServer.Try(m_db, 4, 18, 1), kOnlyCounted);

    kScopedMultiServer.Expect<GKDB_USERLISTROW>(m_db, Type::Users,
                                                {{All, "", "b c d"},
                                                 {All, "", "d c b", Sort::Name},
                                                 {UserIdPrefix, "1", "b"},
                                                 {NamePrefix, "d", ""},
                                                 {NamePrefix, "c", "b"},
                                                 {GroupId, "2", ""},
                                                 {ExpiredBefore, "", "b"},
                                                 {EmployeeNoPrefix, "a", "b"},
                                                 {OrdinaryOutsideScopeOf, "5", "d"},
                                                 {InScope, "", "b c"},
                                                 {GroupInScope, "1", "c", {}, 6}});
    kScopedMultiServer.Expect<UserLinkRowENT>(m_db, Type::Links,
                                              {{Node, "1", "11b 11c 11d"},
                                               {NodeReservedSaved, "2", "12d"},
                                               {NodeUnreservedSaved, "1", "11b"},
                                               {UserReservedSaved, "", "21c 12d"},
                                               {NodeReservedUnsaved, "1", "11c"},
                                               {NodeUnreservedUnsaved, "1", "11d"},
                                               {NodeSaved, "1", "11b"},
                                               {NodeUnsaved, "2", "12b"},
                                               {Server, "2", "21c"},
                                               {NodeUnsavedInScope, "1", "11c"},
                                               {NodeSavedInScope, "1", "11b"}});
    kScopedMultiServer.Expect<UserSyncRowENT>(m_db, Type::SyncQueue, {{AnyUserIdPrefix, "2", "11c 21c 11d"}});
    kScopedMultiServer.Expect<UserNameRowENT>(m_db, Type::ServerRecordsENT, {{Server, "2", "c"}});
    kScopedMultiServer.Expect<UserNameRowENT>(m_db, Type::ScopeNames, {{InScopeOf, "6", "c d"}});
    EXPECT_EQ(kScopedMultiServer.Try(m_db, 6, 0), kOnlyCounted);
    EXPECT_EQ(kScopedMultiServer.Try(m_db, 4, 24), std::pair(GKDBSVR_ERR_INVALID_PARAM, kOk));
}

TEST_P(BaseSchema, AnOpenListGivesAnyWindowInWholeRows) {
    FillSampleSite(m_db, m_clock, false);
    ASSERT_OK(GKDB_UpdateNodeUser3(m_db, 1, "2003", 9, 8, 7, 6, nullptr, kCommit));
    ASSERT_OK(GKDB_UpdateUserApbInfo(m_db, "2003", 5, nullptr, kCommit));
    GKDB_USERQUERY query = {.listtype = Type::LinksWithTimezone, .searchtype = Node, .keyword = FixedText<52>("1")};
    GKDB_LISTHANDLE list = nullptr;
    std::int32_t count = 0;
    ASSERT_OK(GKDB_OpenUserList(m_db, &query, &count, &list, nullptr));
    query = {};
    EXPECT_EQ(count, 4);
    EXPECT_EQ(GKDB_GetListType(m_db, list), 7U);

    std::array<UserLinkRow, 3> rows;
    std::int32_t fetched = -1;
    for (const auto& [start, max, expected] : {std::tuple(9, 3, 0), {0, -1, 0}, {0, 3, 3}, {2, 3, 2}}) {
        std::ranges::fill(AsMutableBytes(rows), 0xEE);
        EXPECT_OK(GKDB_GetUserList(m_db, list, start, max, rows.data(), &fetched, nullptr));
        EXPECT_EQ(fetched, expected);
    }
    EXPECT_TRUE(SameBytes(rows[0], {.rowno = 3,
                                    .nodeid = 1,
                                    .userid = FixedText<16>("2003"),
                                    .username = FixedText<51>("Bea"),
                                    .groupid = 1,
                                    .privilege = 2,
                                    .master = 9,
                                    .expdate = At(2030, 1, 1),
                                    .reserve = 8,
                                    .saved = 7,
                                    .apb_status = 5,
                                    .tzcode = 6}));
    EXPECT_EQ(rows[2].padding, 0xEE);

    EXPECT_EQ(GKDB_GetUserList(m_db, list, 0, 0, rows.data(), &fetched, nullptr), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(GKDB_GetNodeList(m_db, list, 0, 1, rows.data(), &fetched, nullptr), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_OK(GKDB_CloseZoneList(m_db, list, nullptr));
    EXPECT_EQ(GKDB_CloseUserList(m_db, list, nullptr), GKDBSVR_ERR_INVALID_PARAM);

    for (const char* keyword : {"1 OR 1=1", ""}) {
        query = {.searchtype = GroupId, .keyword = FixedText<52>(keyword)};
        EXPECT_EQ(GKDB_OpenUserList(m_db, &query, nullptr, &list, nullptr), GKDBSVR_ERR_SQLEXECDIRECT);
    }
    query = {.listtype = Type::SyncQueue};
    EXPECT_EQ(GKDB_OpenUserList(m_db, &query, nullptr, &list, nullptr), GKDBSVR_ERR_SQLEXECDIRECT) << "it has no user";
}

}  // namespace
}  // namespace gk::db
