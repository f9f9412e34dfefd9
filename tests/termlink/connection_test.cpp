#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "tests/termlink/link_fixture.h"

namespace gk::termlink {
namespace {

using testing::DoAll;
using testing::Field;
using testing::Pointee;
using testing::SetArgPointee;

using Connection = CLinkTest;

constexpr LoginForm kForms[] = {LoginForm::First, LoginForm::Second, LoginForm::Third};
constexpr HardwareAddress kOtherAddress = {9, 9, 9, 9, 9, 9};

bool IsLoggedIn(NodeId node) {
    GKIpAddress address;
    return GKCOM_GetIPAddr(node, &address) == kOk && address == "127.0.0.1";
}

TEST_F(Connection, EachLoginFormReachesItsSlotAndGetsTheHostsAnswer) {
    const GKTerminalTime time{2026, 3, 4, 5, 6, 7};
    const auto answer = [&](NodeStatus status) {
        return DoAll(SetArgPointee<1>(status), SetArgPointee<2>(time), Return(kOk));
    };
    EXPECT_CALL(m_host, LoginCheck(_, Pointee(NodeStatus::Undecided))).WillOnce(Return(1));
    EXPECT_CALL(m_host, Login(Pointee(Field(&GKTerminalLogin::nodeId, 1)), _, _))
        .WillOnce(answer(NodeStatus::NotRegistered));
    EXPECT_CALL(m_host, Login2(Pointee(Field(&GKTerminalLogin2::hardwareType, 261)), _, _))
        .WillOnce(answer(NodeStatus::FirmwareDiffers));
    EXPECT_CALL(m_host, Login3(Pointee(Field(&GKTerminalLogin3::nodeId, 255)), _, _));

    const testkit::TerminalState first = LogInTerminal({.node = 1, .loginForm = LoginForm::First}).State();
    EXPECT_EQ(first.status, NodeStatus::NotRegistered);
    EXPECT_EQ(first.time, time);
    EXPECT_EQ(LogInTerminal({.node = 2, .hardwareType = 261}).State().status, NodeStatus::Normal);

    const CNetMessage third = CNetMessage(0x30010071).AddRecord(GKTerminalLogin3{.nodeId = 255});
    EXPECT_EQ(Connect().Call(third, 0x10000076), CNetMessage(0x10000076).AddNumber(10).Add(Bytes(8)));
    EXPECT_TRUE(IsLoggedIn(1) && IsLoggedIn(2) && IsLoggedIn(255));
}

TEST_F(Connection, ATerminalThatTheHostRefusesOrCannotBeAskedAboutIsDropped) {
    const auto expectDropped = [&] {
        EXPECT_CALL(m_host, Disconnect(kNode)).Times(3);
        for (const LoginForm form : kForms) {
            EXPECT_EQ(CVirtualTerminal({.node = kNode, .loginForm = form}).LogIn(m_port.Number()), std::nullopt);
        }
    };
    ON_CALL(m_host, Login).WillByDefault(Return(1));
    ON_CALL(m_host, Login2).WillByDefault(Return(1));
    ON_CALL(m_host, Login3).WillByDefault(Return(1));
    expectDropped();

    RegisterCallbacks(&m_host, GKCOMEventCallbacks{.OnTerminalDisconnect = Forward<&CHost::Disconnect>});
    RegisterCallbacks(&m_host, GKCOMLoginCallbacks2());
    RegisterCallbacks(&m_host, GKCOMLoginCallbacks());
    expectDropped();

    // The status slot, which both tables share, is enough for the later forms.
    RegisterCallbacks(&m_host, GKCOMLoginCallbacks{.OnTerminalStatus = Forward<&CHost::Status>});
    EXPECT_EQ(LogInTerminal().State().status, NodeStatus::Undecided);
}

TEST_F(Connection, ANumberOutOfRangeNamesNoConnection) {
    EXPECT_CALL(m_host, Login).Times(0);
    EXPECT_CALL(m_host, Login2).Times(0);
    EXPECT_CALL(m_host, Login3).Times(0);
    CMessageClient& waiting = Connect();
    waiting.Send(CNetMessage(0x10010071).AddRecord(GKTerminalLogin{.nodeId = 0}));

    EXPECT_CALL(m_host, Disconnect(1001)).Times(5);
    EXPECT_EQ(CVirtualTerminal({.node = 0}).LogIn(m_port.Number()), std::nullopt);
    for (const NodeId node : {0, 256, 1000, 65535}) {
        EXPECT_EQ(CVirtualTerminal({.node = node, .loginForm = LoginForm::Third}).LogIn(m_port.Number()), std::nullopt);
    }
    EXPECT_TRUE(waiting.Sync());
}

TEST_F(Connection, AnotherDeviceCannotTakeANumberThatIsInUse) {
    CVirtualTerminal& holder = LogInTerminal();
    EXPECT_CALL(m_host, Disconnect(1000)).Times(3);
    for (const LoginForm form : kForms) {
        CVirtualTerminal rival({.node = kNode, .loginForm = form, .hardwareAddress = kOtherAddress});
        EXPECT_EQ(rival.LogIn(m_port.Number()), NodeStatus::NumberInUse);
        EXPECT_TRUE(Eventually([&] { return !rival.IsConnected(); }));
    }
    EXPECT_TRUE(holder.Sync());
}

// A terminal that has lost its link without the server noticing is answered at its first try, in every form, and the
// host hears of the old connection's end before the new log-in.
TEST_F(Connection, TheSameDeviceReplacesItsOldConnectionAtTheFirstTry) {
    CMessageClient& old = LogInClient();
    {
        testing::InSequence order;
        EXPECT_CALL(m_host, Disconnect(kNode));
        EXPECT_CALL(m_host, Login);
        EXPECT_CALL(m_host, Disconnect(kNode));
    }
    const CNetMessage login = CNetMessage(0x10010071).AddRecord(GKTerminalLogin{.nodeId = kNode});
    CMessageClient& second = Connect();
    EXPECT_TRUE(second.Call(login, 0x10000071));
    EXPECT_TRUE(old.WaitUntilClosed());

    CVirtualTerminal third({.node = kNode, .hardwareAddress = HardwareAddress()});
    EXPECT_TRUE(third.LogIn(m_port.Number()));
    EXPECT_TRUE(second.WaitUntilClosed());
    EXPECT_TRUE(IsLoggedIn(kNode));
    GKCOM_CloseConnection();
}

// While the registered device is away another one may hold its number, but only until the registered one comes back.
TEST_F(Connection, TheRegisteredDeviceTakesItsNumberBackFromAnother) {
    constexpr HardwareAddress kRegistered = {1, 2, 3, 4, 5, 6};
    // Set up front: the refused connections end on their own threads while the test goes on.
    EXPECT_CALL(m_host, Disconnect(kNode)).Times(2);  // The stranger's and the door's.
    EXPECT_CALL(m_host, Disconnect(1000)).Times(2);   // The refused log-ins'.
    GKCOM_SetRegisteredAddress(kNode, &kRegistered);
    CVirtualTerminal& stranger = LogInTerminal({.node = kNode, .hardwareAddress = kOtherAddress});

    CVirtualTerminal door({.node = kNode, .hardwareAddress = kRegistered});
    EXPECT_TRUE(door.LogIn(m_port.Number()));
    EXPECT_TRUE(Eventually([&] { return !stranger.IsConnected(); }));

    // Against the registered device, and once the registration is gone, the number stays with its holder.
    EXPECT_EQ(CVirtualTerminal({.node = kNode, .hardwareAddress = kOtherAddress}).LogIn(m_port.Number()),
              NodeStatus::NumberInUse);
    GKCOM_SetRegisteredAddress(kNode, nullptr);
    door.Disconnect();
    CVirtualTerminal second({.node = kNode, .hardwareAddress = kOtherAddress});
    ASSERT_EQ(second.LogIn(m_port.Number()), NodeStatus::Undecided);
    EXPECT_EQ(CVirtualTerminal({.node = kNode, .hardwareAddress = kRegistered}).LogIn(m_port.Number()),
              NodeStatus::NumberInUse);
    EXPECT_TRUE(second.Sync());
    GKCOM_CloseConnection();
}

TEST_F(Connection, OfSimultaneousLoginsUnderOneNumberOneWins) {
    constexpr std::uint8_t kRivals = 8;
    std::latch start(kRivals);
    std::atomic<int> refused = 0;
    std::vector<std::jthread> threads;
    for (std::uint8_t rival = 0; rival < kRivals; ++rival) {
        CVirtualTerminal& terminal =
            m_terminals.emplace_back(testkit::TerminalSetup{.node = kNode, .hardwareAddress = HardwareAddress{rival}});
        threads.emplace_back([&] {
            start.arrive_and_wait();
            if (terminal.LogIn(m_port.Number()) == NodeStatus::NumberInUse) ++refused;
        });
    }
    threads.clear();
    EXPECT_EQ(refused, kRivals - 1);
}

TEST_F(Connection, ATerminalThatTakesAnotherNumberHasLeftItsOldOne) {
    CMessageClient& client = LogInClient();
    auto command = InBackground([] { return GKCOM_ControlGate(kNode, 1); });
    EXPECT_TRUE(client.Receive());

    EXPECT_CALL(m_host, Disconnect(kNode));
    EXPECT_TRUE(client.Call(CNetMessage(0x10010071).AddRecord(GKTerminalLogin{.nodeId = 8}), 0x10000071));
    EXPECT_TRUE(IsLoggedIn(8) && !IsLoggedIn(kNode));
    m_clock.Advance(kTimeout);
    EXPECT_EQ(command.get(), GKCOMSVR_ERR_CONNECTION_FAIL) << "it is not sent again to the other number";
}

// Strangers who connect and say nothing must keep no terminal out, and the flood of one address must not cost the
// others their places.
TEST_F(Connection, ANewcomerToAFullPortTakesThePlaceOfTheOldestThatHasNotLoggedInFromTheBusiestAddress) {
    CMessageClient& terminal = LogInClient();
    CMessageClient elsewhere(testkit::ConnectFrom("127.0.0.2", m_port.Number()));
    while (m_clients.size() < 255) {
        Connect();
    }
    for (std::size_t newcomer = 1; newcomer <= 2; ++newcomer) {
        EXPECT_TRUE(Connect().Sync());
        EXPECT_TRUE(m_clients[newcomer].WaitUntilClosed());
    }
    EXPECT_TRUE(elsewhere.Sync());
    EXPECT_TRUE(terminal.Sync());

    m_clock.Advance(61s);
    EXPECT_TRUE(CMessageClient(m_port.Number()).Sync()) << "those that have waited a minute go first, all at once";
    EXPECT_FALSE(elsewhere.Sync());
    EXPECT_TRUE(terminal.Sync());
}

TEST_F(Connection, TheHostHearsOnceOfEveryDisconnection) {
    for (const msg::ConnectionId id : {1, 2, 3, 4, 5}) {
        EXPECT_CALL(m_host, Disconnect(id));
        LogInTerminal({.node = static_cast<NodeId>(id)});
    }
    EXPECT_EQ(GKCOM_DisconnectTerminal(1, true), kOk);
    EXPECT_EQ(GKCOM_DisconnectTerminal(1, true), kOk);
    EXPECT_EQ(GKCOM_Authenticating(1), GKCOMSVR_ERR_CONNECTION_FAIL);
    EXPECT_TRUE(Eventually([&] { return m_terminals[0].GotDropNotice(); }));
    m_terminals[1].Disconnect();
    m_terminals[2].Send(CNetMessage(0x10010074));
    EXPECT_FALSE(m_terminals[2].Sync());

    EXPECT_CALL(m_host, Disconnect(1000)).Times(2);
    CMessageClient& leaving = Connect();
    leaving.Send(CNetMessage(0x10010074));
    EXPECT_TRUE(leaving.WaitUntilClosed());
    CMessageClient& stranger = Connect();
    EXPECT_EQ(GKCOM_DisconnectTerminal(1000, false), GKCOMSVR_ERR_INVALID_PARAM);

    EXPECT_EQ(GKCOM_DisconnectTerminal(0, true), kOk);
    EXPECT_EQ(stranger.Receive(), CNetMessage(msg::NETMSG_SERVER_DROP));
    EXPECT_FALSE(m_terminals[4].Sync());
    EXPECT_FALSE(m_terminals[4].GotDropNotice());
}

TEST_F(Connection, ThePortClosesSilentlyAndOpensAgainWithAnotherKey) {
    EXPECT_CALL(m_host, Disconnect).Times(0);
    EXPECT_EQ(GKCOM_OpenConnection(0), GKCOMSVR_ERR_CONNECTION_FAIL);
    LogInClient();
    Connect();
    GKCOM_CloseConnection();
    for (CMessageClient& client : m_clients) {
        EXPECT_TRUE(client.WaitUntilClosed());
        EXPECT_EQ(client.Receive(), std::nullopt);
    }
    GKIpAddress address;
    EXPECT_EQ(GKCOM_GetIPAddr(kNode, &address), GKCOMSVR_ERR_GETIPADDR);
    EXPECT_EQ(GKCOM_ControlGate(kNode, 1), GKCOMSVR_ERR_CONNECTION_FAIL);

    const GKCOMEnvironment environment{m_clock, msg::CDesKey::FromHex("0011223344556677").value()};
    EXPECT_EQ(GKCOM_OpenConnection(65536 + m_port.Number()), GKCOMSVR_ERR_CONNECTION_FAIL);
    ASSERT_EQ(GKCOM_OpenConnection(m_port.Number(), &environment), kOk);
    GKCOM_SetEncryptionType(1);
    CVirtualTerminal& terminal = m_terminals.emplace_back(testkit::TerminalSetup{.node = kNode}, environment.linkKey);
    EXPECT_TRUE(terminal.LogIn(m_port.Number()));
    EXPECT_EQ(GKCOM_SetTerminal_EncType(kNode, 1), kOk);
}

TEST_F(Connection, TheEncryptionTypeAppliesAtOnceAndIsNeverPlain) {
    CMessageClient& client = LogInClient();
    const auto nextMode = [&] {
        EXPECT_EQ(GKCOM_Authenticating(kNode), kOk);
        const std::optional<std::uint32_t> mode = client.PeekMode();
        EXPECT_EQ(client.Receive(), CNetMessage(0x10000090));
        return mode;
    };
    EXPECT_EQ(nextMode(), 100u);
    GKCOM_SetEncryptionType(1);
    EXPECT_EQ(nextMode(), 101u);
    GKCOM_SetEncryptionType(0);
    EXPECT_EQ(nextMode(), 100u);
}

}  // namespace
}  // namespace gk::termlink
