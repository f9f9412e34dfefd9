#include "tests/db/sample_site.h"

namespace gk::db {
namespace {

TEST_P(BaseSchema, OptionsAndTimezones) {
    GKDB_SERVEROPTION option = {.useridlen = 5,
                                .fingercnt = 1,
                                .userf = 2,
                                .logage = 3,
                                .sl_verify = 4,
                                .sl_identify = 6,
                                .enctype = 1,
                                .use_autobackup = 1,
                                .backup_cycle = 7,
                                .backup_time = 8,
                                .backup_path = FixedText<256>("/a"),
                                .use_autologtext = LogTextMode::DailyFiles,
                                .logtext_path = FixedText<256>(std::string(254, 'b')),
                                .slogfilter = 0xFFFF'FFFF,
                                .alogfilter = 9};
    if (m_cluster) {
        EXPECT_EQ(GKDB_UpdateServerOption(m_db, &option, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
        EXPECT_EQ(GKDB_BackupDatabase(m_db, m_home->File("backup").c_str(), nullptr), GKDBSVR_ERR_INVALID_PARAM);
        Reopen(CSettings().Set(GK_OEM_VALUE, 35));
    }
    ASSERT_OK(GKDB_UpdateServerOption(m_db, &option, nullptr, kCommit));
    GKDB_SERVEROPTION loaded = {.siteid = 1, .apb_option = 1};
    ASSERT_OK(GKDB_GetServerOption(m_db, &loaded, nullptr));
    EXPECT_TRUE(SameBytes(loaded, option));

    const GKDB_TIMEZONE2 table = DefaultTimezoneTable();
    GKDB_TIMEZONE2 loadedTable = table;
    ASSERT_OK(GKDB_GetTimezone2(m_db, &loadedTable, nullptr));
    EXPECT_THAT(AsBytes(loadedTable), testing::Each(0));
    ASSERT_OK(GKDB_SetTimezone2(m_db, &table, nullptr, kCommit));
    const GKDB_TIMEZONE firstForm = ToFirstForm(table);
    ASSERT_OK(GKDB_SetTimezone(m_db, &firstForm, nullptr, kCommit));
    ASSERT_OK(GKDB_GetTimezone2(m_db, &loadedTable, nullptr));
    EXPECT_EQ(loadedTable, table);
}

TEST_P(BaseSchema, Groups) {
    FillSampleSite(m_db, m_clock, false);
    for (const GKDB_GROUPINFO& group :
         {GKDB_GROUPINFO{1, FixedText<51>("Works")}, {2, FixedText<51>("Sales")}, {3, FixedText<51>("Staff")}}) {
        ASSERT_OK(GKDB_RegisterGroupInfo(m_db, &group, nullptr, kCommit));
    }
    const GKDB_GROUPINFO renamed = {2, FixedText<51>("Shop"), FixedText<50>("Ground floor")};
    EXPECT_EQ(GKDB_UpdateGroupInfo(m_db, 3, &renamed, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_OK(GKDB_UpdateGroupInfo(m_db, 2, &renamed, nullptr, kCommit));

    const GKDB_GROUPQUERY byName = {0, GroupSearch::NamePrefix, FixedText<52>("s"), GroupSortKey::Name,
                                    SortOrder::Descending};
    const auto rows = ListRows<GKDB_GROUPLISTROW>(GKDB_GetGroupListEx, m_db, &byName);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_TRUE(SameBytes(rows[1], {2, renamed}));
    const GKDB_GROUPQUERY byId = {0, GroupSearch::GroupId, FixedText<52>("1")};
    EXPECT_EQ(ListRows<GKDB_GROUPLISTROW>(GKDB_GetGroupListEx, m_db, &byId).size(), 1U);

    EXPECT_EQ(GKDB_DeleteGroupInfo(m_db, 1, kNoForce, nullptr, kCommit), GKDBSVR_ERR_USER_EXIST);
    EXPECT_OK(GKDB_DeleteGroupInfo(m_db, 1, kForce, nullptr, kCommit));
    GKDB_GROUPINFO group;
    EXPECT_EQ(GKDB_GetGroupInfo(m_db, 1, &group, nullptr), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_USERINFO WHERE groupid = 0"), "2");
}

TEST_P(BaseSchema, Zones) {
    FillSampleSite(m_db, m_clock, false);
    GKDB_ZONEINFO zone = {5, FixedText<50>("Yard")};
    ASSERT_OK(GKDB_RegisterZoneInfo(m_db, &zone, nullptr, kCommit));
    zone.zonename = "Hall";
    EXPECT_EQ(GKDB_UpdateZoneInfo(m_db, kDefaultZone, &zone, nullptr, kCommit), GKDBSVR_ERR_ZONE_READONLY);
    EXPECT_OK(GKDB_UpdateZoneInfo(m_db, 5, &zone, nullptr, kCommit));
    EXPECT_TRUE(SameBytes(ListRows<GKDB_ZONELISTROW>(GKDB_GetZoneListEx, m_db, nullptr).at(1), {2, zone}));

    ASSERT_OK(GKDB_UpdateUserApbInfo(m_db, "1001", 5, nullptr, kCommit));
    ASSERT_OK(GKDB_UpdateUserApbInfo(m_db, "1002", 6, nullptr, kCommit));
    ASSERT_OK(GKDB_UpdateNodeApb(m_db, 3, kNoZone, 5, nullptr, kCommit));
    EXPECT_EQ(GKDB_DeleteZoneInfo(m_db, 5, nullptr, kCommit), GKDBSVR_ERR_ZONE_INUSE);
    EXPECT_EQ(GKDB_DeleteNodeInfo(m_db, 3, kForce, nullptr, kCommit), GKDBSVR_ERR_TERMINAL_APBZONE);
    ASSERT_OK(GKDB_UpdateNodeApb(m_db, 3, kNoZone, kNoZone, nullptr, kCommit));
    EXPECT_OK(GKDB_DeleteZoneInfo(m_db, 5, nullptr, kCommit));
    EXPECT_EQ(GKDB_GetZoneInfo(m_db, 5, &zone, nullptr), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(SelectText("SELECT SUM(apb_status) FROM HVGK_USERINFO"), "6");
}

TEST_P(BaseSchema, Messages) {
    GKDB_CUSTOMMESSAGE message = {.userid = FixedText<16>("1001"), .targetdate = At(2026, 3, 5, 17)};
    message.lines[4].text.AssignUnterminated("sixteen letters!");
    ASSERT_OK(GKDB_RegisterCustomMessage(m_db, &message, nullptr, kCommit));
    message.targetdate = At(2026, 3, 5, 3);
    EXPECT_EQ(GKDB_RegisterCustomMessage(m_db, &message, nullptr, kCommit), GKDBSVR_ERR_DATA_DUPLICATED);
    message.targetdate = At(2026, 3, 4);
    EXPECT_EQ(GKDB_UpdateCustomMessage(m_db, &message, nullptr, kCommit), GKDBSVR_ERR_NODATA_UPDATED);
    ASSERT_OK(GKDB_RegisterCustomMessage(m_db, &message, nullptr, kCommit));
    EXPECT_EQ(SelectText("SELECT MAX(message5) FROM HVGK_MESSAGE"), "sixteen letters!");
    message.userid = "";
    message.lines[0].text = "Welcome";
    ASSERT_OK(GKDB_UpdateCustomMessage(m_db, &message, nullptr, kCommit));

    GKCustomMessages block;
    ASSERT_OK(GKDB_GetCustomMessage(m_db, "1001", At(2026, 3, 5, 9), &block, nullptr));
    EXPECT_EQ(GKDB_GetCustomMessage(m_db, "1001", At(2026, 3, 6), &block, nullptr), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_TRUE(SameBytes(block, {{{0}, {1}, {2}, {3}, {4, FixedText<16>("sixteen letters")}}}));

    const auto list = [&](GKDB_MESSAGEQUERY query) {
        std::string text;
        for (const auto& row : ListRows<GKDB_MESSAGELISTROW>(GKDB_GetCustomMessageList, m_db, &query)) {
            text += fmt::format("[{} {} {}]", row.userid, row.targetdate.Fields().day, row.lines[0].text);
        }
        return text;
    };
    EXPECT_EQ(list({.sortkey = MessageSortKey::TargetDate, .sortorder = SortOrder::Descending}),
              "[1001 5 ][1001 4 ][1 30 Welcome]");
    EXPECT_EQ(list({.searchtype = MessageSearch::UserId}), "[1 30 Welcome]");

    EXPECT_EQ(GKDB_DeleteCustomMessageInfo(m_db, "1001", "2026-03-04' OR 1=1", nullptr, kCommit),
              GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_OK(GKDB_DeleteCustomMessageInfo(m_db, "1001", "2026-03-04", nullptr, kCommit));
    EXPECT_EQ(list({.searchtype = MessageSearch::UserId, .keyword = FixedText<56>("1001")}), "[1001 5 ]");
    EXPECT_OK(GKDB_DeleteCustomMessageInfo(m_db, "1001", "", nullptr, kCommit));
    EXPECT_EQ(list({}), "[1 30 Welcome]");
}

TEST_P(BaseSchema, Privileges) {
    const auto freeId = [&] {
        std::int32_t id = 0;
        EXPECT_OK(GKDB_GetValidPrivID(m_db, &id, nullptr));
        return id;
    };
    GKDB_PRIVINFO privilege = {6, FixedText<20>("Porter"), 1, 2, 3, 4, 0xFFFF'FFFF};
    ASSERT_OK(GKDB_RegisterPrivInfo(m_db, &privilege, nullptr, kCommit));
    EXPECT_EQ(freeId(), 5);
    privilege.privid = 5;
    ASSERT_OK(GKDB_RegisterPrivInfo(m_db, &privilege, nullptr, kCommit));
    EXPECT_EQ(freeId(), 7);
    FillSampleSite(m_db, m_clock, false);
    EXPECT_EQ(GKDB_UpdatePrivInfo(m_db, kGuestPrivilege, &privilege, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_OK(GKDB_UpdatePrivInfo(m_db, kPowerUserPrivilege, &privilege, nullptr, kCommit));

    const GKDB_PRIVQUERY query = {.sortorder = SortOrder::Descending};
    std::int32_t count = 0;
    EXPECT_OK(GKDB_GetPrivCount(m_db, &query, &count, nullptr));
    EXPECT_EQ(count, 3);
    privilege.privid = kPowerUserPrivilege;
    EXPECT_TRUE(SameBytes(ListRows<GKDB_PRIVLISTROW>(GKDB_GetPrivListEx, m_db, &query).at(2), {3, privilege}));
    EXPECT_EQ(ListRows<GKDB_PRIVLISTROW>(GKDB_GetPrivListExENT, m_db, &query).size(), 6U);

    // None of these may be taken for "any".
    EXPECT_EQ(GKDB_DeletePrivInfo(m_db, 0, kForce, nullptr, kLeaveOpen), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(GKDB_DeletePrivUser(m_db, 5, "", nullptr, kLeaveOpen), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(GKDB_AddPrivUser(m_db, 5, "1002", nullptr), GKDBSVR_ERR_DATA_DUPLICATED);
    EXPECT_EQ(GKDB_DeletePrivInfo(m_db, 5, kNoForce, nullptr, kCommit), GKDBSVR_ERR_PRIVSCOPE_EXIST);
    EXPECT_OK(GKDB_DeletePrivInfo(m_db, 5, kForce, nullptr, kCommit));
    EXPECT_EQ(SelectText("SELECT privilege FROM HVGK_USERINFO WHERE employeeno = 'B4'"), "2");

    EXPECT_OK(GKDB_DeletePrivUser(m_db, 0, "2003", nullptr, kCommit));
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_PRIVUSER"), "1");
    EXPECT_OK(GKDB_DeletePrivUser(m_db, 6, "2004", nullptr, kCommit));
    EXPECT_OK(GKDB_DeletePrivNode(m_db, 0, 1, nullptr, kCommit));
    EXPECT_OK(GKDB_DeletePrivInfo(m_db, 6, kNoForce, nullptr, kCommit));
    for (const std::int32_t force : {kNoForce, kForce}) {
        EXPECT_EQ(GKDB_DeletePrivInfo(m_db, 6, force, nullptr, kCommit), GKDBSVR_ERR_NODATA_DELETED);
    }

    // Rows that no privilege owns do not pass to the next one of their number.
    ASSERT_OK(GKDB_AddPrivUser(m_db, 6, "1001", nullptr));
    ASSERT_OK(GKDB_AddPrivNode(m_db, 6, 2, nullptr));
    ASSERT_OK(GKDB_EndTransaction(m_db, kCommit));
    privilege.privid = 6;
    ASSERT_OK(GKDB_RegisterPrivInfo(m_db, &privilege, nullptr, kCommit));
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_PRIVUSER WHERE privid = 6"), "0");
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_PRIVTERMINAL WHERE privid = 6"), "0");
}

// A refused query must come back as a code, also when the plan of its list is half built at the moment of refusal.
TEST_P(BaseSchema, ListsRefuseUnknownSortKeysAndOrders) {
    FillSampleSite(m_db, m_clock, false);
    const auto outcomes = [&](GKDB_GROUPQUERY query, GKDB_MESSAGEQUERY message) {
        std::int32_t count = 0;
        GKDB_LISTHANDLE list = nullptr;
        GKDB_PRIVLISTROW privilege;
        GKDB_GROUPLISTROW group;
        GKDB_MESSAGELISTROW line;
        return std::vector<ResultCode>{GKDB_GetPrivCount(m_db, &query, &count, nullptr),
                                       GKDB_OpenPrivList(m_db, &query, &count, &list, nullptr),
                                       GKDB_GetPrivListEx(m_db, &query, 0, 1, &privilege, &count, nullptr),
                                       GKDB_GetPrivCountENT(m_db, &query, &count, nullptr),
                                       GKDB_GetGroupCount(m_db, &query, &count, nullptr),
                                       GKDB_OpenGroupList(m_db, &query, &count, &list, nullptr),
                                       GKDB_GetGroupListEx(m_db, &query, 0, 1, &group, &count, nullptr),
                                       GKDB_GetCustomMessageCount(m_db, &message, &count, nullptr),
                                       GKDB_GetCustomMessageList(m_db, &message, 0, 1, &line, &count, nullptr)};
    };
    const std::vector<ResultCode> refused(9, GKDBSVR_ERR_INVALID_PARAM);
    for (const std::int32_t order : {2, -1, 0x7FFF'FFFF}) {
        EXPECT_EQ(outcomes({.sortorder = SortOrder{order}}, {.sortorder = SortOrder{order}}), refused) << order;
    }
    const auto groupKey = [](std::int32_t key) { return GKDB_GROUPQUERY{.sortkey = GroupSortKey{key}}; };
    const auto messageKey = [](std::int32_t key) { return GKDB_MESSAGEQUERY{.sortkey = MessageSortKey{key}}; };
    EXPECT_THAT(outcomes(groupKey(2), messageKey(2)),
                testing::ElementsAre(kOk, kOk, kOk, kOk, refused[0], refused[0], refused[0], refused[0], refused[0]));
    EXPECT_THAT(outcomes(groupKey(1), messageKey(1)), testing::Each(kOk));
}

TEST_P(MultiServerSchema, ServersAndOptions) {
    GKDB_SERVERINFO server = {.serverid = 2,
                              .serverip = FixedText<51>("annex.example.org"),
                              .serverport = 7331,
                              .servername = FixedText<50>("Annex"),
                              .status = 1,
                              .serverversion = 2576,
                              .regdate = At(2026, 3, 5, 1, 2, 3),
                              .description = FixedText<50>("North")};
    ASSERT_OK(GKDB_RegisterServerInfo(m_db, &server, nullptr, kCommit));
    EXPECT_EQ(GKDB_UpdateServerInfo(m_db, 3, &server, nullptr, kCommit), GKDBSVR_ERR_NODATA_UPDATED);
    EXPECT_EQ(GKDB_UpdateServerInfo(m_db, kMaxServerId + 1, &server, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    GKDB_SERVERINFO loaded;
    ASSERT_OK(GKDB_GetServerInfo(m_db, 2, &loaded, nullptr));
    EXPECT_TRUE(SameBytes(loaded, server));
    const GKDB_SERVERLISTROW row = ListRows<GKDB_SERVERLISTROW>(GKDB_GetServerListEx, m_db).at(1);
    EXPECT_EQ(row.serverip, "annex.example.o");
    EXPECT_EQ(row.regdate, server.regdate);

    const GKDB_SYSTEMOPTIONENT option = {.useridlen = 6,
                                         .fingercnt = 1,
                                         .slogfilter = 2,
                                         .identify_timeout = 3,
                                         .check_fp = 4,
                                         .agentip = FixedText<51>("10.0.0.1"),
                                         .agent_rm_port = 5,
                                         .agent_server_port = 6};
    ASSERT_OK(GKDB_UpdateServerOptionENT(m_db, &option, nullptr, kCommit));
    GKDB_SYSTEMOPTIONENT loadedOption;
    GKDB_SERVEROPTION serverOption;
    ASSERT_OK(GKDB_GetSystemOptionENT(m_db, &loadedOption, nullptr));
    ASSERT_OK(GKDB_GetServerOptionENT(m_db, &serverOption, nullptr));
    EXPECT_TRUE(SameBytes(loadedOption, option));
    EXPECT_TRUE(SameBytes(serverOption,
                          {.useridlen = 6, .fingercnt = 1, .slogfilter = 2, .identify_timeout = 3, .check_fp = 4}));
}

}  // namespace
}  // namespace gk::db
