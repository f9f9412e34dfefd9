#include "tests/db/sample_site.h"

namespace gk::db {
namespace {

/// The links, the queue and the update list, in the notation of the sample site.
std::string Holdings(GKDB_HANDLE handle) {
    const GKDB_NODEQUERY links = {.listtype = NodeListType::Links, .searchtype = NodeSearch::Named};
    const GKDB_NODEQUERY queue = {.listtype = NodeListType::SyncQueue, .searchtype = NodeSearch::Named};
    std::string text;
    for (const auto& row : ListRows<NodeLinkRow>(GKDB_GetNodeListEx, handle, &links))
        text += Describe(row) + " ";
    text += "|";
    for (const auto& row : ListRows<NodeSyncRow>(GKDB_GetNodeListEx, handle, &queue))
        text += " " + Describe(row);
    text += " |";
    for (const auto& row : ListRows<GKDB_UPDATELISTROW>(GKDB_GetUpdateTemplateListEx, handle))
        text += " " + Describe(row);
    return text;
}

TEST_P(BaseSchema, ASlotIsFilledResetAndBlanked) {
    GKDB_NODEINFO node = {.nodeid = 255,
                          .nodename = FixedText<51>("Gate"),
                          .description = FixedText<50>("North"),
                          .regdate = At(2026, 3, 5, 1, 2, 3),
                          .macaddr = {0, 0xFF, '\'', 0, '\\', 0},
                          .status = NodeStatus::NotConnected};
    ASSERT_OK(GKDB_RegisterNodeInfo(m_db, &node, nullptr, kCommit));
    ASSERT_OK(GKDB_UpdateNodeHardwareID(m_db, 255, 7, nullptr, kCommit));
    ASSERT_OK(GKDB_UpdateNodeStatus(m_db, 1, NodeStatus::NumberInUse, nullptr, kCommit));
    EXPECT_EQ(GKDB_UpdateNodeStatus(m_db, 1, NodeStatus::FirmwareDiffers, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(GKDB_UpdateNodeInfo(m_db, 256, &node, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    const auto expectSlot = [&](const GKDB_NODEINFO& expected) {
        GKDB_NODEINFO loaded = node;
        EXPECT_OK(GKDB_GetNodeInfo(m_db, expected.nodeid, &loaded, nullptr));
        EXPECT_TRUE(SameBytes(loaded, expected));
    };
    expectSlot(node);

    ASSERT_OK(GKDB_ResetAllNodeStatus(m_db, nullptr, kCommit));
    node.status = NodeStatus::Normal;
    expectSlot(node);
    expectSlot({.nodeid = 1, .status = NodeStatus::None});

    ASSERT_OK(GKDB_DeleteNodeInfo(m_db, 255, kNoForce, nullptr, kCommit));
    expectSlot({.nodeid = 255, .status = NodeStatus::None});
    std::int32_t hardware = 0;
    EXPECT_OK(GKDB_GetHardwareID(m_db, 255, &hardware, nullptr));
    EXPECT_EQ(hardware, 7);
    EXPECT_EQ(GKDB_GetHardwareID(m_db, 256, &hardware, nullptr), GKDBSVR_ERR_NODATA_QUERIED);
}

TEST_P(BaseSchema, ALinkNeedsARegisteredTerminalAndAValidUser) {
    AddTerminal(1);
    AddTerminal(2, "New", NodeStatus::NotRegistered);
    AddUser(NewUser("0001"));
    const auto link = [&](std::int32_t node, const char* user) {
        return GKDB_AddNodeUser(m_db, node, user, 1, 0, 0, nullptr, kCommit);
    };
    EXPECT_EQ(link(2, "0001"), GKDBSVR_ERR_TERMIMAL_NOTREGISTERED);
    EXPECT_EQ(link(3, "0001"), GKDBSVR_ERR_TERMIMAL_NOTREGISTERED);
    EXPECT_EQ(link(1, "0002"), GKDBSVR_ERR_USER_NOTEXIST);
    m_clock.SetLocal(At(2030, 1, 1, 0, 0, 1));
    EXPECT_EQ(link(1, "0001"), GKDBSVR_ERR_USER_EXPIRED);
    m_clock.SetLocal(At(2030, 1, 1));
    EXPECT_OK(link(1, "0001"));
    EXPECT_EQ(link(1, "0001"), GKDBSVR_ERR_DATA_DUPLICATED);

    EXPECT_OK(GKDB_UpdateNodeUserTimezoneCode(m_db, 1, "0001", 9, nullptr, kCommit));
    EXPECT_OK(GKDB_UpdateNodeUser(m_db, 1, "0001", 2, 3, nullptr, kCommit));
    EXPECT_EQ(GKDB_UpdateNodeUser2(m_db, 2, "0001", 0, 0, 1, nullptr, kCommit), GKDBSVR_ERR_NODATA_UPDATED);
    std::array<std::int32_t, 4> flags{};
    EXPECT_OK(GKDB_GetNodeUser(m_db, 1, "0001", &flags[0], &flags[1], &flags[2], &flags[3], nullptr));
    EXPECT_THAT(flags, testing::ElementsAre(2, 3, 0, 9));

    // Queueing again only brings the time up to date.
    EXPECT_OK(GKDB_UpdateNodeSync(m_db, 1, "0001", nullptr, kCommit));
    m_clock.Advance(std::chrono::minutes(1));
    EXPECT_OK(GKDB_AddNodeSync(m_db, 1, "0001", nullptr, kCommit));
    const GKDB_NODEQUERY queue = {.listtype = NodeListType::SyncQueue};
    const auto rows = ListRows<NodeSyncRow>(GKDB_GetNodeListEx, m_db, &queue);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].eventtime, At(2030, 1, 1, 0, 1));
}

TEST_P(BaseSchema, AUsersRowsOfManyTerminalsAreWrittenAndTakenOutAtOnce) {
    const GKDB_NODEQUERY queue = {.listtype = NodeListType::SyncQueue};
    const auto queued = [&] {
        std::string text;
        for (const auto& row : ListRows<NodeSyncRow>(GKDB_GetNodeListEx, m_db, &queue))
            text += fmt::format("{}:{} ", row.nodeid, row.userid.String());
        return text;
    };
    for (const std::int32_t node : {1, 2, 3, 255})
        AddTerminal(node);
    m_clock.SetLocal(At(2030, 1, 1));
    ASSERT_OK(GKDB_AddNodeSync(m_db, 1, "0001", nullptr, kCommit));
    ASSERT_OK(GKDB_AddNodeSync(m_db, 2, "0002", nullptr, kCommit));
    m_clock.Advance(std::chrono::minutes(1));

    // A row that is there already takes the new time, and a terminal named twice is written once.
    const std::int32_t nodes[] = {255, 1, 3, 255};
    ASSERT_OK(GKDB_AddNodeSyncs(m_db, nodes, 4, "0001", nullptr, kCommit));
    const auto rows = ListRows<NodeSyncRow>(GKDB_GetNodeListEx, m_db, &queue);
    ASSERT_EQ(rows.size(), 4U);
    for (const NodeSyncRow& row : rows) {
        EXPECT_EQ(row.eventtime, row.userid.String() == "0001" ? At(2030, 1, 1, 0, 1) : At(2030, 1, 1)) << row.nodeid;
    }

    const std::int32_t gone[] = {1, 2, 255};
    ASSERT_OK(GKDB_DeleteNodeSyncs(m_db, gone, 3, "0001", nullptr, kCommit));
    EXPECT_EQ(queued(), "2:0002 3:0001 ");

    // Nothing is written for a list that is empty or names what is no terminal, nor for an id that cannot be stored.
    const std::int32_t bad[] = {4, 0};
    EXPECT_EQ(GKDB_AddNodeSyncs(m_db, nodes, 0, "0001", nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(GKDB_AddNodeSyncs(m_db, bad, 2, "0001", nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(GKDB_DeleteNodeSyncs(m_db, bad, 2, "0002", nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_NE(GKDB_AddNodeSyncs(m_db, nodes, 4, "000000001", nullptr, kCommit), kOk);
    EXPECT_EQ(queued(), "2:0002 3:0001 ");
}

TEST_P(BaseSchema, DeletionsTakeExactlyTheirRows) {
    FillSampleSite(m_db, m_clock, false);
    ASSERT_OK(GKDB_AddUpdateList(m_db, 2, "2003", nullptr, kCommit));
    ASSERT_OK(GKDB_AddUpdateList(m_db, 1, "1001", nullptr, kCommit));
    const auto after = [&](ResultCode result) {
        EXPECT_OK(result);
        std::string holdings = Holdings(m_db);
        EXPECT_OK(GKDB_EndTransaction(m_db, kRollBack));
        return holdings;
    };
    EXPECT_EQ(after(GKDB_DeleteNodeUser(m_db, 1, "1001", nullptr, kLeaveOpen)), "1b 1c 1d 2a 2b 2c 2d | 1c 1d 2a | 2c");
    EXPECT_EQ(after(GKDB_DeleteNodeUser(m_db, 2, kAnyUser, nullptr, kLeaveOpen)), "1a 1b 1c 1d | 1c 1d 2a | 1a");
    EXPECT_EQ(after(GKDB_DeleteNodeUser(m_db, kAnyNode, kAnyUser, nullptr, kLeaveOpen)), "| 1c 1d 2a |");
    EXPECT_EQ(after(GKDB_DeleteNodeSync(m_db, kAnyNode, "2003", nullptr, kLeaveOpen)),
              "1a 1b 1c 1d 2a 2b 2c 2d | 1d 2a | 1a 2c");
    EXPECT_EQ(after(GKDB_DeleteUpdateList(m_db, 2, kAnyUser, nullptr, kLeaveOpen)),
              "1a 1b 1c 1d 2a 2b 2c 2d | 1c 1d 2a | 1a");
    EXPECT_EQ(after(GKDB_DeleteUserInfo(m_db, "2003", kForce, nullptr, kLeaveOpen)),
              "1a 1b 1d 2a 2b 2d | 1c 1d 2a | 1a");
    EXPECT_EQ(after(GKDB_DeleteNodeInfo(m_db, 1, kForce, nullptr, kLeaveOpen)), "2a 2b 2c 2d | 2a | 2c");
    EXPECT_EQ(GKDB_DeleteUserInfo(m_db, "2003", kNoForce, nullptr, kCommit), GKDBSVR_ERR_TERMINALUSER_EXIST);
    EXPECT_EQ(GKDB_DeleteNodeInfo(m_db, 1, kNoForce, nullptr, kCommit), GKDBSVR_ERR_TERMINALUSER_EXIST);
    EXPECT_EQ(GKDB_DeleteUserInfo(m_db, kAnyUser, kForce, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(GKDB_DeleteNodeInfo(m_db, kAnyNode, kForce, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
}

TEST_P(MultiServerSchema, WorkOnOneServerLeavesTheOthersAlone) {
    FillSampleSite(m_db, m_clock, true);
    std::int32_t number = 0;
    EXPECT_OK(GKDB_UpdateNodeUserENT(m_db, 1, 1, "2003", 5, nullptr, kCommit));
    EXPECT_OK(GKDB_GetNodeUserENT(m_db, 2, 1, "2003", &number, nullptr, nullptr, nullptr));
    EXPECT_EQ(number, 0);
    EXPECT_OK(GKDB_CheckUserExistENT(m_db, "1001", 2, 1, &number, nullptr));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(GKDB_CheckNodeSyncENT(m_db, 2, 1, "2004", &number, nullptr, kCommit), GKDBSVR_ERR_NODATA_QUERIED);

    GKDB_NODEINFOENT node;
    EXPECT_OK(GKDB_UpdateNodeStatusENT(m_db, 1, 1, NodeStatus::NotConnected, nullptr, kCommit));
    EXPECT_OK(GKDB_ResetAllNodeStatusENT(m_db, 2, nullptr, kCommit));
    EXPECT_OK(GKDB_GetNodeInfoENT(m_db, 1, 1, &node, nullptr));
    EXPECT_TRUE(SameBytes(
        node, {.serverid = 1, .nodeid = 1, .nodename = FixedText<51>("Gate"), .status = NodeStatus::NotConnected}));

    // The numbers of links, queue rows, slots and servers.
    const auto after = [&](ResultCode result) {
        EXPECT_OK(result);
        std::string counts;
        for (const char* table : {"TERMINALUSER", "TERMINALSYNC", "TERMINAL", "SERVER"}) {
            counts += SelectText(fmt::format("SELECT COUNT(*) FROM HVGK_{}", table)) + " ";
        }
        return counts;
    };
    EXPECT_EQ(after(GKDB_DeleteNodeUserENT(m_db, 0, kAnyNode, kAnyUser, nullptr, kCommit)), "9 4 510 2 ");
    EXPECT_EQ(after(GKDB_DeleteNodeSyncENT(m_db, 1, kAnyNode, "2003", nullptr, kCommit)), "9 3 510 2 ");
    EXPECT_EQ(after(GKDB_DeleteNodeInfoENT(m_db, 1, 1, kForce, nullptr, kCommit)), "5 2 510 2 ");
    EXPECT_EQ(GKDB_DeleteServerInfo(m_db, 2, kNoForce, nullptr, kCommit), GKDBSVR_ERR_TERMINALUSER_EXIST);
    EXPECT_EQ(after(GKDB_DeleteServerInfo(m_db, 2, kForce, nullptr, kCommit)), "4 1 510 1 ");
    EXPECT_EQ(after(GKDB_DeleteNodeListENT(m_db, 1, kForce, nullptr, kCommit)), "0 0 255 1 ");

    EXPECT_OK(GKDB_DeletePrivNodeENT(m_db, 5, 1, kAnyNode, nullptr, kCommit));
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_PRIVTERMINAL"), "3");
}

}  // namespace
}  // namespace gk::db
