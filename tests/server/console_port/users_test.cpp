#include <functional>
#include <utility>
#include <vector>

#include "server/core/batch_lock.h"
#include "server/users/user_cache.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

TEST_F(ConsolePortTest, AChangeThatATerminalMissesStaysPendingUntilTheNextOne) {
    m_site.AddUser({.id = "0002", .password = "1111", .links = {{1, kSaved}, {2, kSaved}, {3, kSaved}, {4, kLinked}}});
    const CVirtualTerminal& first = m_site.AddTerminal({.node = 1});
    m_site.AddTerminal({.node = 2});
    CVirtualTerminal& third = m_site.AddTerminal({.node = 3});
    third.Disconnect();

    GKDB_USERINFO user = User("0002");
    user.password = "2222";
    EXPECT_THAT(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", user).Numbers(), ElementsAre(kOk, 3, 1));
    EXPECT_THAT(m_console.TakePushes(PVMSG_BUSY_NOTICE), ElementsAre(ElementsAre(41), ElementsAre(41)));
    EXPECT_EQ(first.Commands(TerminalCommand::UpdateUserPassword).size(), 1U);
    const GKDB_NODEQUERY queue{.listtype = NodeListType::SyncQueue};
    const auto pending = m_console.Ask(PVREQ_GET_NODE_LIST, queue, 0, 10).Rows<NodeSyncRow>();
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(pending[0].nodeid, 3);
    EXPECT_TRUE(Node(3).status_ext & kNodeFlagSyncPending);

    ASSERT_EQ(third.LogIn(m_site.TerminalPort()), NodeStatus::Normal);
    user.tzcode = 2;
    EXPECT_THAT(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", user).Numbers(), ElementsAre(kOk, 3, 0));
    EXPECT_THAT(m_console.Ask(PVREQ_GET_NODE_COUNT, queue).Numbers(), ElementsAre(kOk, 0));
    EXPECT_EQ(third.User("0002").value().property, first.User("0002").value().property);
    EXPECT_EQ(third.User("0002").value().property.password, "2222");
}

TEST_F(ConsolePortTest, ANewUserOpensTheDoorUntilHeIsDeleted) {
    CVirtualTerminal& door = m_site.AddTerminal();
    const std::string fingers = EnrolledText({21, 22});
    GKDB_USERINFO user = SampleUser("0002");
    user.authtype = static_cast<std::int32_t>(AuthType::Fingerprint);
    ASSERT_EQ(m_console.Ask(PVREQ_REGISTER_USER_INFO, 1, user, fingers.size(), TextAsBytes(fingers)).result, kOk);
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE2, 1, "0002", false, false).result, kOk);
    EXPECT_EQ(door.PresentFinger(FingerTemplate(22)).value, "0002");

    const std::size_t entries = SystemLog().size();
    EXPECT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", false).result, GKDBSVR_ERR_TERMINALUSER_EXIST);
    EXPECT_EQ(SystemLog().size(), entries);
    EXPECT_THAT(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", true).Numbers(), ElementsAre(kOk, 0, 0));
    EXPECT_NE(door.PresentFinger(FingerTemplate(22)).result, kOk);
}

// A later user of the same id is greeted with the common message, not with the deleted one's.
TEST_F(ConsolePortTest, ADeletedUsersMessagesGoWithHim) {
    CVirtualTerminal& door = m_site.AddTerminal();
    m_site.AddUser({.id = "0002"});
    GKDB_CUSTOMMESSAGE message{.userid = GKUserID("0002"), .targetdate = m_clock.LocalNow()};
    message.lines[0].text = "Yours";
    ASSERT_EQ(m_console.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message).result, kOk);
    message.targetdate = m_clock.LocalNow() + 24h;
    ASSERT_EQ(m_console.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message).result, kOk);
    ASSERT_EQ(door.GetCustomMessage("0002").value.at(0).text, "Yours");

    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", false).result, kOk);
    GKDB_MESSAGEQUERY theirs{.searchtype = MessageSearch::UserId};
    theirs.keyword = "0002";
    EXPECT_THAT(m_console.Ask(PVREQ_GET_MESSAGE_COUNT, theirs).Numbers(), ElementsAre(kOk, 0));
    m_site.AddUser({.id = "0002"});
    EXPECT_THAT(door.GetCustomMessage("0002").value, IsEmpty());
}

TEST_F(ConsolePortTest, ADeletionIsQueuedForATerminalThatDoesNotFit) {
    m_site.AddUser({.id = "0002", .links = {{1, kSaved}, {2, kSaved}}});
    m_site.AddTerminal({.node = 1}).Edit([](TerminalState& state) { state.users.clear(); });
    CVirtualTerminal misfit({.node = 2, .userIdLength = 6});
    ASSERT_EQ(misfit.LogIn(m_site.TerminalPort()), NodeStatus::UserIdLengthDiffers);

    EXPECT_THAT(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", true).Numbers(), ElementsAre(kOk, 2, 1));
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
    EXPECT_TRUE(m_site.IsPending(2, "0002"));
}

TEST_F(ConsolePortTest, ABulkDeletionKeepsDoorsAndOtherConsolesWaiting) {
    m_site.AddUsers({{{.id = "0002"}, {.id = "0003"}, {.id = "0004", .card = 44, .links = {{1, kLinked}}}}});
    CVirtualTerminal& door = m_site.AddTerminal();
    CRawConsole other = SecondManager();
    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, kOk);
    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", false).result, kOk);

    EXPECT_EQ(door.PresentCard(44).result, GKCOMSVR_ERR_SERVER_BUSY);
    EXPECT_EQ(other.Ask(PVREQ_GET_USER_LIST, GKDB_USERQUERY(), 0, 1).result, kOk);
    for (const msg::CNetMessage& request :
         {CRawConsole::Compose(PVREQ_DELETE_USER_INFO, "0003", false),
          CRawConsole::Compose(PVREQ_DELETE_GROUP_INFO, 7, false),
          CRawConsole::Compose(PVREQ_DELETE_NODE_INFO, 1, true),
          CRawConsole::Compose(PVREQ_GET_USER_LIST, GKDB_USERQUERY(), 1, 1),
          CRawConsole::Compose(PVREQ_GET_SYSTEM_LOG_LIST, GKDB_SYSLOGQUERY(), 1, 1),
          CRawConsole::Compose(PVREQ_GET_LOGIN_LOG_LIST, EveryLoginEvent(), 1, 1, 1)}) {
        EXPECT_EQ(other.Ask(request).result, GKSERVER_ERROR_LOCKED_MEM) << request.GetId();
    }

    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO_SE, false, 1).result, kOk);
    EXPECT_EQ(door.PresentCard(44).value, "0004");
    EXPECT_EQ(other.Ask(PVREQ_DELETE_USER_INFO, "0003", false).result, kOk);
}

// Deleting an id that nobody has deletes nothing, so it starts no deletion run that would keep the other consoles from
// deleting and paging, however often an operator who may delete users repeats it.
TEST_F(ConsolePortTest, DeletingNobodyHoldsNoDeletionRun) {
    m_site.AddUsers({{{.id = "0002"}, {.id = "0003"}}});
    CRawConsole clerk = Operator({.user_function = static_cast<std::uint32_t>(Right::Delete)});
    for (int round = 0; round < 3; ++round) {
        m_clock.Advance(5s);
        clerk.Ask(PVREQ_DELETE_USER_INFO, "0999", true);
        EXPECT_EQ(m_console.Ask(PVREQ_GET_USER_LIST, GKDB_USERQUERY(), 1, 1).result, kOk) << round;
    }
    EXPECT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, kOk);

    // A deletion of somebody still keeps the others apart.
    EXPECT_EQ(SecondManager().Ask(PVREQ_DELETE_USER_INFO, "0003", true).result, GKSERVER_ERROR_LOCKED_MEM);
}

TEST_F(ConsolePortTest, TheBulkDeletionsOfAConsoleEndWithItsConnection) {
    m_site.AddUser({.id = "0004", .card = 44, .links = {{1, kLinked}}});
    CVirtualTerminal& door = m_site.AddTerminal();
    CRawConsole other = SecondManager();
    {
        CRawConsole deleting = SecondManager();
        for (int begun = 0; begun < 2; ++begun) {
            ASSERT_EQ(deleting.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, kOk);
        }
        ASSERT_EQ(deleting.Ask(PVREQ_DELETE_USER_INFO_SE, false, 1).result, kOk);
        ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, kOk);
    }
    // The manager's own deletion still holds the doors; the one that went no longer does.
    ASSERT_TRUE(other.Sync());
    EXPECT_EQ(door.PresentCard(44).result, GKCOMSVR_ERR_SERVER_BUSY);
    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO_SE, false, 1).result, kOk);
    EXPECT_TRUE(Eventually([&] { return !m_site.Services().batchLock.IsHeld(); }));
    EXPECT_EQ(door.PresentCard(44).value, "0004");
}

TEST_F(ConsolePortTest, AnEarlierStartOfValidityActivatesAReservedLink) {
    m_site.AddUser({.id = "0002", .validFrom = m_clock.LocalNow() + 24h});
    const CVirtualTerminal& door = m_site.AddTerminal();
    EXPECT_THAT(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).Numbers(), ElementsAre(kOk, 1, 0));
    EXPECT_THAT(door.Commands(), IsEmpty());

    GKDB_USERINFO user = User("0002");
    user.regdate = At(2020, 1, 1);
    ASSERT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", user).result, kOk);
    ASSERT_TRUE(m_console.Sync());
    EXPECT_TRUE(door.User("0002"));
}

TEST_F(ConsolePortTest, DeletingAGroupMovesItsMembersEverywhere) {
    m_site.AddGroup(7);
    for (const char* id : {"0002", "0003", "0004"}) {
        m_site.AddUser({.id = id, .group = 7, .links = {{1, kSaved}, {2, kSaved}}});
    }
    const CVirtualTerminal& door = m_site.AddTerminal({.node = 1});

    EXPECT_THAT(m_console.Ask(PVREQ_DELETE_GROUP_INFO, 7, false).Numbers(), ElementsAre(GKDBSVR_ERR_USER_EXIST));
    EXPECT_THAT(m_console.Ask(PVREQ_DELETE_GROUP_INFO, 7, true).Numbers(), ElementsAre(kOk, 6, 3));
    EXPECT_EQ(door.User("0003").value().property.groupId, 0);
    EXPECT_EQ(m_site.Services().users.Find("0003").value().record.groupid, 0);
    EXPECT_TRUE(m_site.IsPending(2, "0003"));
}

TEST_F(ConsolePortTest, AFingerIsUniqueUnlessAnotherUserHasIt) {
    m_site.AddUsers({{{.id = "0002", .fingers = {21, 22}}, {.id = "0003", .fingers = {31, 22}}}});
    const auto isUnique = [&](std::string_view id, const std::vector<FingerNumber>& fingers) {
        const std::string text = EnrolledText(fingers);
        const std::vector<std::uint32_t> reply =
            m_console.Ask(PVREQ_CHECK_ENROLL_FP, id, text.size(), TextAsBytes(text)).Numbers();
        EXPECT_EQ(reply.at(0), kOk);
        return reply.at(1) == 1;
    };
    EXPECT_TRUE(isUnique("0004", {41, 42}));
    EXPECT_FALSE(isUnique("0004", {41, 31}));
    EXPECT_TRUE(isUnique("0002", {21}));
    EXPECT_FALSE(isUnique("0002", {22}));

    GKDB_SERVEROPTION options = Options();
    options.check_fp = 0;
    ASSERT_EQ(m_console.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, kOk);
    EXPECT_TRUE(isUnique("0004", {31}));
}

TEST_F(ConsolePortTest, AnImageComesBackWithItsWidthAndHeight) {
    EXPECT_EQ(m_console.Ask(PVREQ_GET_USER_FP_IMAGE, "0001", 1).result, GKDBSVR_ERR_NODATA_QUERIED);
    const fingerprint::Image image = FingerImage(1);
    ASSERT_EQ(m_console.Ask(PVREQ_SET_USER_FP_IMAGE, "0001", 1, image.width, image.height, image.pixels).result, kOk);
    const ConsoleReply reply = m_console.Ask(PVREQ_GET_USER_FP_IMAGE, "0001", 1);
    EXPECT_THAT(reply.Numbers(), ElementsAre(kOk, image.width, image.height));
    EXPECT_TRUE(reply.Rows<std::uint8_t>() == image.pixels);
}

TEST_F(ConsolePortTest, AScopedListShowsWhomItsOperatorsRegistered) {
    for (const char* id : {"0002", "0003"}) {
        ASSERT_EQ(m_console.Ask(PVREQ_REGISTER_USER_INFO, kPowerUserPrivilege, SampleUser(id), 0).result, kOk);
    }
    GKDB_USERQUERY query{.privid = kPowerUserPrivilege};
    EXPECT_THAT(m_console.Ask(PVREQ_GET_USER_COUNT, query).Numbers(), ElementsAre(kOk, 2));
    EXPECT_THAT(m_console.Ask(PVREQ_GET_PRIV_USER_COUNT, query).Numbers(), ElementsAre(kOk, 3));

    query.listtype = UserListType::ScopedScopeNames;
    const auto rows = m_console.Ask(PVREQ_GET_USER_LIST, query, 0, 10).Rows<UserRecordRow>();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].user.userid, "0003");
}

// A change writes the line of its success with itself, so that the console that is told of it finds it in the log, and
// one that fails has its failure written after the reply: either way the request leaves one line, as the operator's.
TEST_F(ConsolePortTest, EachChangeLeavesOneLineOfItsOutcome) {
    m_site.AddUser({.id = "0002", .links = {{1, kSaved}}});
    m_site.AddTerminal({.node = 1});
    m_site.AddTerminal({.node = 2});
    GKDB_USERINFO user = User("0002");
    user.password = "2222";
    const std::function<ConsoleReply()> asks[] = {
        [&] { return m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", user); },
        [&] { return m_console.Ask(PVREQ_UPDATE_USER_INFO, "0404", user); },
        [&] { return m_console.Ask(PVREQ_ADD_USER_TO_NODE2, 2, "0002", false, false); },
    };
    const std::pair<SystemAction, std::string_view> lines[] = {
        {SystemAction::UserUpdated, "(UserID:0002)"},
        {SystemAction::UserUpdated, "(UserID:0404)"},
        {SystemAction::LinkAdded, "(NodeID:2/UserID:0002)"},
    };
    std::vector<ResultCode> results;
    for (std::size_t each = 0; each < std::size(asks); ++each) {
        const auto [action, detail] = lines[each];
        const std::size_t before = SystemLog().size();
        results.push_back(asks[each]().result);
        if (results.back() == kOk) {
            EXPECT_EQ(m_site.SystemLog().size(), before + 1) << detail;
        }
        const std::vector<GKDB_SYSLOGINFO> after = SystemLog();
        ASSERT_EQ(after.size(), before + 1) << detail;
        EXPECT_EQ(after.back().logaction, action) << detail;
        EXPECT_EQ(after.back().result, static_cast<std::uint32_t>(results.back())) << detail;
        EXPECT_EQ(after.back().userid, CSite::kManagerId) << detail;
        EXPECT_EQ(after.back().detail, detail);
    }
    EXPECT_THAT(results, ElementsAre(kOk, testing::Ne(kOk), kOk));
}

}  // namespace
}  // namespace gk::server::console_port
