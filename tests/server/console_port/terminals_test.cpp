#include "server/users/user_cache.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

TEST_F(ConsolePortTest, RegisteringATerminalJudgesWhatItSaidAtItsLogIn) {
    const std::pair<TerminalSetup, NodeStatus> cases[] = {
        {{.node = 1}, NodeStatus::Normal},
        {{.node = 2, .firmwareVersion = 2499}, NodeStatus::FirmwareDiffers},
        {{.node = 3, .userIdLength = 5}, NodeStatus::UserIdLengthDiffers},
        {{.node = 4, .fingerCount = 1}, NodeStatus::FingerCountDiffers},
        {{.node = 5, .hardwareType = 5, .fingerCount = 1}, NodeStatus::Normal},
        {{.node = 6}, NodeStatus::UserCountDiffers},
        {{.node = 7}, NodeStatus::UserCountUnreadable},
    };
    for (const auto& [setup, status] : cases) {
        SCOPED_TRACE(setup.node);
        CVirtualTerminal door(setup);
        if (status == NodeStatus::UserCountDiffers) door.Edit([](TerminalState& state) { state.users["7777"] = {}; });
        if (status == NodeStatus::UserCountUnreadable)
            door.Refuse(TerminalCommand::GetUserCount, GKTERMINAL_ERR_GET_COUNT);
        ASSERT_EQ(door.LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);

        // The second time is a resend.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_NODE_INFO, kPowerUserPrivilege, GKDB_NODEINFO{.nodeid = setup.node})
                          .result,
                      kOk);
        }
        EXPECT_EQ(Node(setup.node).status, status);
        EXPECT_EQ(Node(setup.node).macaddr, door.Address());
    }
    EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_NODE_INFO, 1, GKDB_NODEINFO{.nodeid = 256}).result,
              GKSERVER_ERROR_INVALID_NODEID);
}

// Whoever logged in under a number and left is not who the operator registers later: only a device that is there.
TEST_F(ConsolePortTest, RegisteringANumberTrustsNoDeviceThatHasLeftIt) {
    constexpr HardwareAddress kPasserBy = {0x02, 0xde, 0xad, 0xbe, 0xef, 0x02};
    CVirtualTerminal passerBy({.node = 1, .hardwareAddress = kPasserBy});
    ASSERT_EQ(passerBy.LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
    passerBy.Disconnect();
    ASSERT_EQ(m_console.Ask(PVREQ_REGISTER_NODE_INFO, 1, GKDB_NODEINFO{.nodeid = 1}).result, kOk);
    EXPECT_EQ(Node(1).macaddr, HardwareAddress{});
    EXPECT_EQ(passerBy.LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
    passerBy.Disconnect();

    // Until then the door could send no more than its status; from then on it sends the list of its users too.
    CVirtualTerminal door({.node = 1});
    door.Edit([](TerminalState& state) {
        for (int user = 1000; user < 1500; ++user)
            state.users[std::to_string(user)] = {};
    });
    ASSERT_EQ(door.LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
    ASSERT_EQ(m_console.Ask(PVREQ_REGISTER_NODE_INFO, 1, GKDB_NODEINFO{.nodeid = 1}).result, kOk);
    EXPECT_EQ(Node(1).macaddr, door.Address());
    EXPECT_EQ(m_console.Ask(PVREQ_GET_NODE_USER_LIST, 1, 0, GKTerminalListQuery()).Rows<GKTerminalUserRow>().size(),
              500U);
    EXPECT_TRUE(door.IsConnected());
}

TEST_F(ConsolePortTest, ATerminalServesFromItsRegistrationToItsDeletion) {
    m_site.AddUser({.id = "0002", .card = 22});
    CVirtualTerminal door;
    ASSERT_EQ(door.LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
    const GKDB_NODEINFO record{.nodeid = 1, .nodename = FixedText<51>("Gate"), .regdate = At(2020, 1, 1)};
    ASSERT_EQ(m_console.Ask(PVREQ_REGISTER_NODE_INFO, 1, record).result, kOk);
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_NODE2, 1, "0002", false, false).result, kOk);
    ASSERT_EQ(m_console.Ask(PVREQ_UPDATE_NODE_INFO, 1, record).result, kOk);
    EXPECT_EQ(Node(1).macaddr, door.Address());
    EXPECT_EQ(door.PresentCard(22).value, "0002");

    EXPECT_EQ(m_console.Ask(PVREQ_DELETE_NODE_INFO, 1, true).result, kOk);
    EXPECT_TRUE(Eventually([&] { return door.GotDropNotice(); }));
    EXPECT_EQ(m_site.Services().users.Counts().links, 0U);
    EXPECT_EQ(door.LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
}

TEST_F(ConsolePortTest, RowsShowWhatOnlyTheRunningServerKnows) {
    m_site.AddUser({.id = "0002", .links = {{1, kSaved}, {2, kSaved}}});
    CVirtualTerminal& door =
        m_site.AddTerminal({.hardwareType = 7, .firmwareVersion = 2600, .firmwareMinorVersion = 9});
    door.Edit([](TerminalState& state) { state.doorOpen = true; });
    ASSERT_TRUE(door.ReportStatus());
    const auto list = [&](NodeListType type) {
        return m_console.Ask(PVREQ_GET_NODE_LIST, GKDB_NODEQUERY{.listtype = type}, 0, 9);
    };

    const auto states = list(NodeListType::States).Rows<NodeStateRow>();
    ASSERT_EQ(states.size(), 2U);
    EXPECT_EQ(states[0].ipaddr, "127.0.0.1");
    EXPECT_TRUE(states[0].status_ext & kNodeFlagDoorOpen);
    EXPECT_EQ(states[1].status, NodeStatus::NotConnected);
    const auto row = list(NodeListType::Terminals).First<GKDB_NODELISTROW>();
    EXPECT_EQ(std::tuple(row.fw_version, row.fw_minor_version, row.hardwareid), std::tuple(2600, 9, 7U));
    EXPECT_EQ(list(NodeListType::Names).First<NodeNameRow>().hardwareid, 7U);
    EXPECT_EQ(list(NodeListType::LinksWithTimezone).First<NodeLinkTimezoneRow>().hardwareid, 7U);
    EXPECT_THAT(m_console.Ask(PVREQ_GET_NODE_COUNT, GKDB_NODEQUERY{.listtype = NodeListType::SyncCounts}).Numbers(),
                ElementsAre(kOk, 0));
    EXPECT_EQ(m_console.Ask(PVREQ_GET_NODE_USER_LIST, 1, 0, GKTerminalListQuery()).First<GKTerminalUserRow>().level,
              TerminalUserLevel::None);
}

TEST_F(ConsolePortTest, AnOldTerminalGetsOnlyTheSettingsThatItKnows) {
    const CVirtualTerminal& door = m_site.AddTerminal({.loginForm = LoginForm::First});
    m_site.Services().terminals.Update(1, [](NodeState& state) { state.login.firmware = 1142; });
    const GKTerminalSettings2 settings{.basic = {.doorOpenTime = 4, .networkTimeout = 7}, .shortIdLength = 3};
    ASSERT_EQ(m_console.Ask(PVREQ_SET_NODE_TERMINAL2, 1, settings).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_GET_NODE_TERMINAL2, 1).First<GKTerminalSettings2>(),
              GKTerminalSettings2{settings.basic});
    EXPECT_THAT(m_console.TakePushes(PVMSG_BUSY_NOTICE), ElementsAre(ElementsAre(2 * 20 + 1), ElementsAre(2 * 7 + 1)));

    ASSERT_EQ(m_console.Ask(PVREQ_SET_NODE_SENSOR, 1, GKSensorSettings{.latent = 3}).result, kOk);
    EXPECT_EQ(door.State().sensor.latent, 1);
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_APB_VALUE, 1, kDefaultZone, 0).result, 1U);
}

TEST_F(ConsolePortTest, DayZeroAndNodeZeroStandForTheServersClock) {
    m_site.AddTerminal();
    m_clock.SetLocal(At(2031, 3, 4, 5, 6, 7));
    ASSERT_EQ(m_console.Ask(PVREQ_SET_NODE_CURRENT_TIME, 1, OleDate()).result, kOk);
    for (const NodeId node : {0, 1}) {
        EXPECT_EQ(m_console.Ask(PVREQ_GET_NODE_CURRENT_TIME, node).First<OleDate>(), m_clock.LocalNow());
    }
    m_console.TakePushes(PVMSG_BUSY_NOTICE);
    EXPECT_EQ(m_console.Ask(PVREQ_GET_NODE_CURRENT_TIME, 2).result, GKCOMSVR_ERR_CONNECTION_FAIL);
    EXPECT_NE(m_console.Ask(PVREQ_GET_NODE_CURRENT_TIME, 256).result, kOk);
    EXPECT_THAT(m_console.TakePushes(PVMSG_BUSY_NOTICE), ElementsAre(ElementsAre(0), ElementsAre(0)));
}

TEST_F(ConsolePortTest, ADoorThatFollowsATimezoneTakesOnlyTheSecondCommand) {
    CVirtualTerminal& door = m_site.AddTerminal();
    door.Edit([](TerminalState& state) { state.settings.useTimezone = 1; });
    EXPECT_EQ(m_console.Ask(PVREQ_CONTROL_GATE, 1, GateCommand::Open).result, GKSERVER_ERROR_NODETIMEZONE);
    EXPECT_EQ(m_console.Ask(PVREQ_CONTROL_GATE2, 1, GateCommand::Close, 0).result, kOk);
    EXPECT_THAT(door.State().gateCommands, ElementsAre(GateCommand::Close));
}

TEST_F(ConsolePortTest, ACaptureGivesWhatTheSensorSees) {
    const CVirtualTerminal& door = m_site.AddTerminal();
    const ConsoleReply reply = m_console.Ask(PVREQ_CAPTURE_FP_IMAGE, 1);
    EXPECT_THAT(reply.Numbers(), ElementsAre(kOk, 248, 292));
    EXPECT_TRUE(reply.Rows<std::uint8_t>() == door.State().sensorImage);
}

}  // namespace
}  // namespace gk::server::console_port
