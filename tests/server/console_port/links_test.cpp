#include "server/access/timezone_store.h"
#include "server/users/user_cache.h"
#include "server/users/user_distribution.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

class LinksTest : public ConsolePortTest {
protected:
    LinksTest() { m_site.AddUser({.id = "0002", .password = "2222"}); }

    /// The link as the database has it, which the cache must have too.
    std::optional<TerminalLink> Link() {
        std::int32_t master = 0;
        std::int32_t reserved = 0;
        std::int32_t saved = 0;
        std::int32_t code = 0;
        std::optional<TerminalLink> link;
        if (db::GKDB_GetNodeUser(m_site.Handle(), 1, "0002", &master, &reserved, &saved, &code, nullptr) == kOk) {
            link = {master != 0, reserved != 0, saved != 0, static_cast<std::uint8_t>(code)};
        }
        EXPECT_EQ(m_site.Services().users.Find("0002").value().links.Find(1), link);
        return link;
    }

    TerminalUserLevel LevelOnDoor() const { return m_door.User("0002").value_or(StoredUser()).property.level; }

    CVirtualTerminal& m_door = m_site.AddTerminal({.hardwareType = 2});
};

TEST_F(LinksTest, DatabaseCacheAndTerminalFollowEveryChange) {
    using enum TerminalUserLevel;
    constexpr TerminalLink kMaster{.master = true, .saved = true};
    const struct {
        msg::CNetMessage request;
        std::optional<TerminalLink> link;
        TerminalUserLevel level;
    } steps[] = {
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_NODE2, 1, "0002", false, false), kLinked, None},
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_NODE2, 1, "0002", false, true), kSaved, Ordinary},
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_NODE, 1, "0002", true), kMaster, Master},
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_NODE2, 1, "0002", false, false), kMaster, Master},
        {CRawConsole::Compose(PVREQ_UPDATE_NODE_USER, 1, "0002", false, true), kSaved, Ordinary},
        {CRawConsole::Compose(PVREQ_SET_MASTER, 1, "0002", true), kMaster, Master},
        {CRawConsole::Compose(PVREQ_UPDATE_NODE_USER, 1, "0002", false, false), kLinked, None},
        {CRawConsole::Compose(PVREQ_UPDATE_NODE_USER, 1, "0002", true, true), kMaster, Master},
        {CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1, "0002"), std::nullopt, None},
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_NODE, 1, "0002", false), kSaved, Ordinary},
        {CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1, ""), std::nullopt, None},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.request));
        EXPECT_THAT(m_console.Ask(step.request).Numbers(), ElementsAre(kOk, 1, 0));
        EXPECT_EQ(Link(), step.link);
        EXPECT_EQ(LevelOnDoor(), step.level);
    }
}

TEST_F(LinksTest, ARevocationStaysPendingUntilTheTerminalHasTakenIt) {
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    m_door.Refuse(TerminalCommand::DeleteUser, GKTERMINAL_ERR_DELETE_FP);
    EXPECT_THAT(m_console.Ask(PVREQ_REMOVE_USER_FROM_NODE, 1, "0002").Numbers(), ElementsAre(kOk, 1, 1));
    EXPECT_THAT(m_console.Ask(PVREQ_ADD_USER_TO_NODE2, 1, "0002", false, false).Numbers(), ElementsAre(kOk, 1, 1));
    EXPECT_EQ(m_console.Ask(PVREQ_SYNCHRONIZE_USER_INFO, 1, "0002").result, GKTERMINAL_ERR_DELETE_FP);
    EXPECT_TRUE(m_site.IsPending(1, "0002"));

    m_door.Recover();
    EXPECT_EQ(m_console.Ask(PVREQ_SYNCHRONIZE_USER_INFO, 1, "0002").result, kOk);
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
    EXPECT_FALSE(m_door.User("0002"));
}

// What a terminal missed while it was away waits for it, the oldest change first; one that it refuses holds up nobody
// behind it, and each row goes only once the terminal has taken its change.
TEST_F(LinksTest, PendingChangesReachTheTerminalInTheirOrder) {
    m_site.AddUser({.id = "0003", .card = 30});
    for (const std::string_view id : {"0003", "0002"}) {
        ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, id, false).result, kOk);
    }
    m_door.Disconnect();
    // A second change of a user whose first is still pending keeps his place.
    const std::pair<std::string_view, std::int32_t> changes[] = {{"0003", 31}, {"0002", 22}, {"0003", 32}};
    const std::map<std::string_view, std::int32_t> finalCards = {{"0003", 32}, {"0002", 22}};
    for (const auto& [id, card] : changes) {
        GKDB_USERINFO record = User(id);
        record.rfid = card;
        ASSERT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, id, record).result, kOk);
        m_clock.Advance(1min);
    }
    ASSERT_TRUE(m_site.IsPending(1, "0002") && m_site.IsPending(1, "0003"));

    const auto deletedIds = [&] {
        std::vector<std::string> ids;
        for (const msg::CNetMessage& command : m_door.Commands(TerminalCommand::DeleteUser)) {
            ids.push_back(msg::CNetReader(command).ReadPadded<GKUserID>().String());
        }
        return ids;
    };
    ASSERT_TRUE(m_door.LogIn(m_site.TerminalPort()));
    m_door.ForgetCommands();
    m_door.Refuse(TerminalCommand::RegisterUser, GKTERMINAL_ERR_USER_FULL, 1);
    CUserDistribution& distribution = m_site.Services().distribution;
    EXPECT_EQ(distribution.DeliverPending(m_site.Database(), 1), GKTERMINAL_ERR_USER_FULL);
    EXPECT_THAT(deletedIds(), ElementsAre("0003", "0002"));
    EXPECT_TRUE(m_site.IsPending(1, "0003"));
    EXPECT_FALSE(m_site.IsPending(1, "0002"));

    m_door.ForgetCommands();
    EXPECT_EQ(distribution.DeliverPending(m_site.Database(), 1), kOk);
    EXPECT_THAT(deletedIds(), ElementsAre("0003"));
    EXPECT_FALSE(m_site.IsPending(1, "0002") || m_site.IsPending(1, "0003"));
    for (const auto& [id, card] : finalCards) {
        EXPECT_EQ(m_door.User(id).value_or(StoredUser()).property.cardNumber, static_cast<std::uint32_t>(card)) << id;
    }
    EXPECT_EQ(m_site.Services().terminals.Get(1).flags & kNodeFlagSyncPending, 0U);
}

TEST_F(LinksTest, AnotherSpellingOfAnIdLosesNoRevocation) {
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_REMOVE_USER_FROM_NODE, 1, "00020").result, GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(Link(), kSaved);

    m_site.AddUser({.id = "ABCD", .links = {{1, kSaved}}});
    m_door.Refuse(TerminalCommand::DeleteUser, GKTERMINAL_ERR_DELETE_FP, 1);
    EXPECT_THAT(m_console.Ask(PVREQ_REMOVE_USER_FROM_NODE, 1, "abcd").Numbers(), ElementsAre(kOk, 1, 1));
    EXPECT_EQ(m_console.Ask(PVREQ_SYNCHRONIZE_USER_INFO, 1, "abcd").result, kOk);
    EXPECT_FALSE(m_door.User("ABCD"));
}

// The code and the terminal's row are stored before the terminal is told, so that a server that dies meanwhile still
// owes it; the row goes once the terminal has taken the code, now or at the next delivery.
TEST_F(LinksTest, ALinksTimezoneIsStoredWithItsRowBeforeTheTerminalIsTold) {
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    const auto codeOnDoor = [&] { return m_door.User("0002").value_or(StoredUser()).property.timezoneCode; };

    m_door.Hold(TerminalCommand::UpdateUserTimezoneCode);
    m_console.Begin(CRawConsole::Compose(PVREQ_UPDATE_USER_TIMEZONE_CODE, 1, "0002", 3, false));
    ASSERT_TRUE(m_door.WaitForCommand(TerminalCommand::UpdateUserTimezoneCode));
    EXPECT_EQ(Link().value_or(TerminalLink{}).timezoneCode, 3);
    EXPECT_TRUE(m_site.IsPending(1, "0002"));
    m_door.Recover();
    EXPECT_EQ(m_console.Await(PVREQ_UPDATE_USER_TIMEZONE_CODE).result, kOk);
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
    EXPECT_EQ(codeOnDoor(), 3);

    m_door.Refuse(TerminalCommand::UpdateUserTimezoneCode, GKTERMINAL_ERR_FLASH_WRITE, 1);
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_USER_TIMEZONE_CODE, 1, "0002", 5, false).result, GKTERMINAL_ERR_FLASH_WRITE);
    EXPECT_EQ(Link().value_or(TerminalLink{}).timezoneCode, 5);
    EXPECT_TRUE(m_site.IsPending(1, "0002"));
    m_door.ForgetCommands();
    EXPECT_EQ(m_site.Services().distribution.DeliverPending(m_site.Database(), 1), kOk);
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
    EXPECT_EQ(m_door.Commands(TerminalCommand::RegisterUser).size(), 1U);
}

// Every link of the terminal goes at once, together with a row for each user whom it stored; the rows stay until it has
// dropped its users, now or at the next delivery.
TEST_F(LinksTest, RemovingAllLinksStoresTheRowsBeforeTheTerminalIsTold) {
    m_site.AddUser({.id = "0003", .card = 30, .links = {{1, kLinked}}});
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    const msg::CNetMessage request = CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1, "");

    m_door.Hold(TerminalCommand::DeleteAllUsers);
    m_console.Begin(request);
    ASSERT_TRUE(m_door.WaitForCommand(TerminalCommand::DeleteAllUsers));
    EXPECT_EQ(Link(), std::nullopt);
    EXPECT_TRUE(m_site.Services().users.Find("0003").value().links.Nodes().empty());
    EXPECT_TRUE(m_site.IsPending(1, "0002"));
    EXPECT_FALSE(m_site.IsPending(1, "0003"));
    m_door.Recover();
    EXPECT_THAT(m_console.Await(PVREQ_REMOVE_USER_FROM_NODE).Numbers(), ElementsAre(kOk, 1, 0));
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
    EXPECT_FALSE(m_door.User("0002"));

    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    m_door.Refuse(TerminalCommand::DeleteAllUsers, GKTERMINAL_ERR_FLASH_WRITE, 1);
    EXPECT_THAT(m_console.Ask(request).Numbers(), ElementsAre(kOk, 1, 1));
    EXPECT_EQ(Link(), std::nullopt);
    EXPECT_TRUE(m_site.IsPending(1, "0002"));
    EXPECT_NE(m_site.Services().terminals.Get(1).flags & kNodeFlagSyncPending, 0U);
    EXPECT_EQ(m_site.Services().distribution.DeliverPending(m_site.Database(), 1), kOk);
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
    EXPECT_FALSE(m_door.User("0002"));
}

// A change that the database refuses reaches no terminal.
TEST_F(LinksTest, ATimezoneThatCannotBeStoredIsNotSent) {
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    m_door.ForgetCommands();
    m_site.ExecuteSql("CREATE TRIGGER refuse BEFORE UPDATE ON HVGK_TERMINALUSER BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_NE(m_console.Ask(PVREQ_UPDATE_USER_TIMEZONE_CODE, 1, "0002", 3, false).result, kOk);
    EXPECT_TRUE(m_door.Commands(TerminalCommand::UpdateUserTimezoneCode).empty());
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
}

TEST_F(LinksTest, SynchronisingAnExpiredUserTakesHimOffTheTerminal) {
    m_site.AddUser({.id = "0003", .validUntil = At(2020, 1, 1), .links = {{1, kSaved}}});
    EXPECT_EQ(m_console.Ask(PVREQ_SYNCHRONIZE_USER_INFO, 1, "0003").result, GKSERVER_ERROR_USEREXPIRED);
    EXPECT_FALSE(m_door.User("0003"));
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0003", false).result, GKSERVER_ERROR_USEREXPIRED);
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0004", false).result, GKSERVER_ERROR_NOUSER);
}

TEST_F(LinksTest, CapacityLimitsOnlyNewlyStoredUsers) {
    std::vector<UserSeed> crowd;
    for (int number = 1000; number < 1400; ++number) {
        crowd.push_back({.id = std::to_string(number), .links = {{1, kSaved}}});
    }
    m_site.AddUsers(crowd);
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, GKSERVER_ERROR_MAX_NODEUSER);
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE2, 1, "0002", false, false).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "1000", false).result, kOk);
}

TEST_F(LinksTest, WhatATerminalMustAcceptIsStoredOnlyThenAndKeepsNoWriterWaiting) {
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    const auto state = [&] { return std::pair(Link(), Node(1).apb_value); };
    const std::pair<msg::CNetMessage, TerminalCommand> cases[] = {
        {CRawConsole::Compose(PVREQ_UPDATE_APB_VALUE, 1, kDefaultZone, 0), TerminalCommand::SetApbValue},
    };
    for (const auto& [request, command] : cases) {
        SCOPED_TRACE(testing::PrintToString(request));
        const auto before = state();
        m_door.Refuse(command, GKTERMINAL_ERR_FLASH_WRITE);
        EXPECT_EQ(m_console.Ask(request).result, GKTERMINAL_ERR_FLASH_WRITE);
        EXPECT_EQ(state(), before);

        m_door.Hold(command);
        m_console.Begin(request);
        ASSERT_TRUE(m_door.WaitForCommand(command, 2));
        EXPECT_EQ(m_door.UploadAccess("0002", AuthRequestKind::Password), kOk);
        m_door.Recover();
        EXPECT_EQ(m_console.Await(static_cast<ConsoleRequestId>(request.GetId())).result, kOk);
        EXPECT_NE(state(), before);
    }
}

TEST_F(LinksTest, TwoConsolesContendForOneTerminal) {
    m_site.AddTerminal({.node = 2});
    CRawConsole other = SecondManager();
    m_door.Hold(TerminalCommand::Format);
    m_console.Begin(CRawConsole::Compose(PVREQ_FORMAT_NODE, 1));
    ASSERT_TRUE(m_door.WaitForCommand(TerminalCommand::Format));
    EXPECT_EQ(other.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, GKSERVER_ERROR_LOCKED_NODE);
    EXPECT_EQ(other.Ask(PVREQ_SYNCHRONIZE_DATABASE, 2).result, GKSERVER_ERROR_LOCKED_MEM);
    EXPECT_EQ(other.Ask(PVREQ_FORMAT_NODE, 2).result, kOk);
    m_door.Recover();
    ASSERT_EQ(m_console.Await(PVREQ_FORMAT_NODE).result, kOk);

    // An assignment keeps the terminal for one more time-out, which a refusal does not shorten.
    EXPECT_EQ(other.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    m_clock.Advance(19s);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(m_console.Ask(PVREQ_SET_MASTER, 1, "0002", true).result, GKSERVER_ERROR_LOCKED_NODE);
    }
    m_clock.Advance(1s);
    EXPECT_EQ(m_console.Ask(PVREQ_SET_MASTER, 1, "0002", true).result, kOk);
}

TEST_F(LinksTest, AStrangerUnderTheNumberGetsUsersOnlyByAFullSynchronisation) {
    m_site.AddUser({.id = "0003", .validUntil = At(2020, 1, 1), .links = {{1, kSaved}}});
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", true).result, kOk);
    m_door.Disconnect();
    CVirtualTerminal spare({.userIdLength = 8, .fingerCount = 1, .hardwareAddress = HardwareAddress{9, 9, 9, 9, 9, 9}});
    spare.Edit([](TerminalState& state) { state.users["77777777"] = {}; });
    ASSERT_EQ(spare.LogIn(m_site.TerminalPort()), NodeStatus::HardwareAddressDiffers);

    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0001", false).result, GKSERVER_ERROR_INVALID_NODE_STATUS);
    EXPECT_EQ(m_console.Ask(PVREQ_REMOVE_USER_FROM_NODE, 1, "").result, GKSERVER_ERROR_INVALID_NODE_STATUS);
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_USER_TIMEZONE_CODE, 1, "0002", 3, false).result, kOk);
    EXPECT_TRUE(m_site.IsPending(1, "0002"));
    EXPECT_THAT(spare.Commands(), IsEmpty());

    EXPECT_THAT(m_console.Ask(PVREQ_SYNCHRONIZE_DATABASE, 1).Numbers(), ElementsAre(kOk, 1, 0));
    const TerminalState state = spare.State();
    EXPECT_THAT(state.users, ElementsAre(testing::Key("0002")));
    EXPECT_EQ(state.initInfo, (GKTerminalInitInfo{.userIdLength = 4, .fingerCount = 2}));
    EXPECT_EQ(state.timezones, m_site.Services().timezones.Timezones());
    EXPECT_EQ(Node(1).status, NodeStatus::Normal);
    EXPECT_EQ(Node(1).macaddr, spare.Address());
    EXPECT_FALSE(m_site.IsPending(1, "0002"));
}

TEST_F(LinksTest, AFullSynchronisationReportsWhatFailed) {
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE, 1, "0002", false).result, kOk);
    for (const TerminalCommand step :
         {TerminalCommand::DeleteAllUsers, TerminalCommand::GetInitInfo, TerminalCommand::SetTimezones2}) {
        m_door.Refuse(step, GKTERMINAL_ERR_FLASH_WRITE, 1);
        EXPECT_THAT(m_console.Ask(PVREQ_SYNCHRONIZE_DATABASE, 1).Numbers(), ElementsAre(GKTERMINAL_ERR_FLASH_WRITE));
    }
    m_door.Refuse(TerminalCommand::RegisterUser, GKTERMINAL_ERR_USER_FULL);
    EXPECT_THAT(m_console.Ask(PVREQ_SYNCHRONIZE_DATABASE, 1).Numbers(), ElementsAre(kOk, 1, 1));

    m_door.Disconnect();
    EXPECT_EQ(m_console.Ask(PVREQ_SYNCHRONIZE_DATABASE, 1).result, GKCOMSVR_ERR_CONNECTION_FAIL);
    EXPECT_TRUE(m_site.IsPending(1, "0002"));
}

}  // namespace
}  // namespace gk::server::console_port
