#include "tests/db/sample_site.h"

namespace gk::db {
namespace {

using enum NodeSearch;
using Type = NodeListType;
using Sort = NodeSortKey;

constexpr Family<GKDB_NODEQUERY> kPlain = {GKDB_GetNodeCount, GKDB_GetNodeListEx};
constexpr Family<GKDB_NODEQUERY> kScoped = {GKDB_GetPrivNodeCount, GKDB_GetPrivNodeListEx};
constexpr Family<GKDB_NODEQUERY> kMultiServer = {GKDB_GetNodeCountENT, GKDB_GetNodeListExENT};
constexpr Family<GKDB_NODEQUERY> kScopedMultiServer = {GKDB_GetPrivNodeCountENT, GKDB_GetPrivNodeListExENT};

TEST_P(BaseSchema, TerminalLists) {
    FillSampleSite(m_db, m_clock, false);
    kPlain.Expect<GKDB_NODELISTROW>(m_db, Type::Terminals,
                                    {{Registered, "", "1 2 3"},
                                     {Registered, "", "2 3 1", Sort::Name},
                                     {Registered, "", "1 3 2", Sort::Status},
                                     {ById, "2", "2"},
                                     {ById, "9", ""},
                                     {NamePrefix, "ga", "1 3"},
                                     {Status, "1", "3"},
                                     {CardTerminals, "", "2"}});
    kPlain.Expect<NodeLinkRow>(m_db, Type::Links,
                               {{User, "1001", "2a 1a", Sort::Name}, {FingerprintTerminals, "", "1a 1b 1c 1d"}});
    kPlain.Expect<NodeLinkStateRow>(m_db, Type::LinkStates,
                                    {{UserSaved, "1001", "1a"},
                                     {UserSaved, "100", ""},
                                     {UserUnsaved, "1001", "2a"},
                                     {UserOnCardTerminals, "100", "2a 2b"},
                                     {UserSavedOnFingerprintTerminals, "1001", "1a"},
                                     {UserSavedOnFingerprintTerminals, "2003", ""},
                                     {UserUnsavedOnFingerprintTerminals, "2003", "1c"},
                                     {UserUnsavedOnFingerprintTerminals, "1001", ""}});
    kPlain.Expect<NodeSyncRow>(m_db, Type::SyncQueue,
                               {{Registered, "", "1c 2a 1d", Sort::EventTime}, {ById, "1", "1c 1d"}});
    kPlain.Expect<NodeStateRow>(m_db, Type::States, {{Registered, "", "1 2 3"}});
    kPlain.Expect<NodeSyncCountRow>(m_db, Type::SyncCounts, {{Registered, "", "1 2"}});
    kPlain.Expect<NodeNameRow>(m_db, Type::ScopeNames, {{InScopeOf, "5", "2 3", Sort::Status}});
    kPlain.Expect<NodeNameRow>(m_db, Type::Names, {{Registered, "", "1 2 3"}});
    kPlain.Expect<NodeLinkTimezoneRow>(m_db, Type::LinksWithTimezone, {{User, "2004", "1d 2d"}});
    EXPECT_EQ(kPlain.Rows<GKDB_NODELISTROW>(m_db, {.searchtype = EverySlot}).size(), 255U);
    EXPECT_EQ(kPlain.Try(m_db, 0, 19), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 0, 0, 4), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 0, 5), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 4, 1), kRefused);
    EXPECT_EQ(kPlain.Try(m_db, 8, 8), kOnlyCounted);
    EXPECT_EQ(kPlain.Try(m_db, 3, 4), kFailsInDatabase);

    kScoped.Expect<NodeStateRow>(m_db, Type::States,
                                 {{Registered, "", "1 2 3"},
                                  {RegisteredAnywhere, "", "1 2 3"},
                                  {InScopeOf, "5", "3 2", Sort::Status},
                                  {InScopeOf, "6", "1"},
                                  {FingerprintTerminalsInScopeOf, "5", "3"},
                                  {ByIdInScope, "2", "2"},
                                  {ByIdInScope, "1", ""}});
    kScoped.Expect<NodeLinkStateRow>(m_db, Type::LinkStates,
                                     {{UserSaved, "100", "1a 1b"},
                                      {UserUnsaved, "100", "2a 2b"},
                                      {UserUnsavedInScope, "1001", "2a"},
                                      {UserUnsavedInScope, "2003", ""},
                                      {UserSavedInScope, "1001", ""},
                                      {UserSavedInScope, "2003", "2c"},
                                      {UserSavedOnFingerprintTerminalsInScope, "", ""},
                                      {UserSavedOnFingerprintTerminalsInScope, "100", "1a 1b", {}, 6},
                                      {UserUnsavedOnFingerprintTerminalsInScope, "", ""},
                                      {UserUnsavedOnFingerprintTerminalsInScope, "200", "1c 1d", {}, 6}});
    EXPECT_EQ(kScoped.Try(m_db, 0, 22), kRefused);
    EXPECT_EQ(kScoped.Try(m_db, 5, 8), kOnlyCounted);
}

TEST_P(BaseSchema, TerminalRowsCarryTheirColumns) {
    FillSampleSite(m_db, m_clock, false);
    ASSERT_OK(GKDB_UpdateNodeApb(m_db, 2, 11, 12, nullptr, kCommit));
    ASSERT_OK(GKDB_UpdateNodeUser3(m_db, 2, "1001", 9, 8, 7, 6, nullptr, kCommit));
    const auto expectFirst = [&]<class Row>(Type type, const Row& expected) {
        GKDB_NODEQUERY query = {.listtype = type, .searchtype = ById, .keyword = FixedText<56>("2")};
        if (type == Type::SyncCounts) query.searchtype = Registered;
        EXPECT_TRUE(SameBytes(ListRows<Row>(GKDB_GetNodeListEx, m_db, &query).at(0), expected))
            << static_cast<int>(type);
    };
    const FixedText<16> user("1001");
    const FixedText<51> name("Cellar");
    const NodeStatus status = NodeStatus::UserCountDiffers;
    expectFirst(
        Type::States,
        NodeStateRow{.rowno = 1, .nodeid = 2, .nodename = name, .status = status, .apb_value = 11, .apb_value2 = 12});
    expectFirst(Type::LinksWithTimezone, NodeLinkTimezoneRow{.rowno = 1,
                                                             .userid = user,
                                                             .nodeid = 2,
                                                             .nodename = name,
                                                             .master = 9,
                                                             .status = status,
                                                             .reserve = 8,
                                                             .saved = 7,
                                                             .tzcode = 6});
    expectFirst(
        Type::SyncQueue,
        NodeSyncRow{.rowno = 1, .userid = user, .nodeid = 2, .eventtime = At(2026, 1, 14, 12, 0, 1), .status = status});
    expectFirst(Type::SyncCounts, NodeSyncCountRow{.rowno = 1, .nodeid = 1, .count = 2});
}

TEST_P(MultiServerSchema, TerminalLists) {
    FillSampleSite(m_db, m_clock, true);
    kMultiServer.Expect<NodeRowENT>(m_db, Type::Terminals,
                                    {{Registered, "", "11 12 13"},
                                     {Registered, "", "11 21 12 22 13", {}, 0, ""},
                                     {Registered, "", "11 12 13 21 22", Sort::ServerIdENT, 0, ""},
                                     {Named, "", "21", {}, 0, "2"},
                                     {ById, "1", "11 21", {}, 0, ""},
                                     {NamePrefix, "g", "11 13"},
                                     {Status, "8", "12"}});
    kMultiServer.Expect<NodeLinkRowENT>(m_db, Type::Links, {{User, "2003", "11c 21c 12c", {}, 0, ""}});
    kMultiServer.Expect<NodeLinkStateRowENT>(m_db, Type::LinkStates,
                                             {{UserSaved, "100", "11a 11b"}, {UserUnsaved, "100", "12a 12b"}});
    kMultiServer.Expect<NodeSyncRowENT>(m_db, Type::SyncQueue,
                                        {{Registered, "", "11c 12a 11d 21c", Sort::EventTime, 0, ""}});
    kMultiServer.Expect<NodeStateRowENT>(m_db, Type::States, {{Named, "", "11 12 13"}});
    kMultiServer.Expect<NodeSyncCountRowENT>(m_db, Type::SyncCounts,
                                             {{Registered, "", "11 12"}, {Registered, "", "11 21 12", {}, 0, ""}});
    kMultiServer.Expect<NodeNameRowENT>(m_db, Type::ScopeNames,
                                        {{InScopeOf, "5", "12 13 21", Sort::Name, 0, ""}, {InScopeOf, "5", "12 13"}});
    EXPECT_EQ(kMultiServer.Try(m_db, 8, 0), kRefused);
    EXPECT_EQ(kMultiServer.Try(m_db, 0, 10), kRefused);

    kScopedMultiServer.Expect<NodeStateRowENT>(
        m_db, Type::States,
        {{InScopeOf, "5", "21 12 13"}, {ByIdInScope, "1", "21"}, {RegisteredAnywhere, "", "11 21 12 22 13"}});
    kScopedMultiServer.Expect<NodeLinkStateRowENT>(
        m_db, Type::LinkStates,
        {{UserSavedInScope, "2003", "21c 12c"}, {UserUnsavedInScope, "2003", ""}, {UserUnsavedInScope, "1001", "12a"}});
    EXPECT_EQ(kScopedMultiServer.Try(m_db, 0, 14), kRefused);
    EXPECT_EQ(kScopedMultiServer.Try(m_db, 0, 0, 4), kRefused);
}

}  // namespace
}  // namespace gk::db
