#include <algorithm>
#include <deque>
#include <thread>

#include <gmock/gmock.h>

#include "testkit/base/wait.h"
#include "testkit/peer/message_client.h"
#include "testkit/site/running_server.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using namespace std::chrono_literals;

constexpr HardwareAddress kStrangerAddress = {0x02, 0xde, 0xad, 0xbe, 0xef, 0x01};

// A terminal that lost its power while the server still holds its old connection logs in again: the old connection
// no longer answers, so the new one replaces it at the first try and is served.
TEST(TerminalNumbers, TheSameTerminalReplacesItsOldConnectionAtTheFirstTry) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0002", .card = 4711, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = 1});
    door.Freeze();

    CVirtualTerminal again({.node = 1});
    ASSERT_EQ(again.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_TRUE(Eventually([&] { return !door.IsConnected(); }));
    EXPECT_EQ(again.PresentCard(4711).value, "0002");
}

// Anybody may state the door's address, also while the door is there: as long as the door answers, he is refused and
// the door keeps its number. Otherwise he could hold the door off the server by logging in again and again.
TEST(TerminalNumbers, NobodyTakesTheNumberOfADoorThatIsThereByStatingItsAddress) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0002", .card = 4711, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = 1});

    for (int attempt = 0; attempt < 3; ++attempt) {
        CVirtualTerminal impostor({.node = 1});
        ASSERT_EQ(impostor.Address(), door.Address());
        EXPECT_EQ(impostor.LogIn(site.TerminalPort()), NodeStatus::NumberInUse);
        EXPECT_NE(impostor.PresentCard(4711).result, kOk);
    }
    EXPECT_TRUE(door.IsConnected());
    EXPECT_EQ(door.PresentCard(4711).value, "0002");
}

// A door that waits for an operator to register it is known only by the address that it states, which anybody may
// state too: while the door answers he is refused, and the door keeps its number until an operator registers it. Once
// it has gone without a word, the same address gets the number at the first try.
TEST(TerminalNumbers, NobodyBumpsADoorThatWaitsForItsRegistrationByStatingItsAddress) {
    CSite site({.server = SiteServer::Program});
    CVirtualTerminal door({.node = 5});
    ASSERT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::NotRegistered);

    for (int attempt = 0; attempt < 2; ++attempt) {
        CVirtualTerminal impostor({.node = 5});
        ASSERT_EQ(impostor.Address(), door.Address());
        EXPECT_EQ(impostor.LogIn(site.TerminalPort()), NodeStatus::NumberInUse);
    }
    EXPECT_TRUE(door.Sync());

    door.Freeze();
    CVirtualTerminal again({.node = 5});
    EXPECT_EQ(again.LogIn(site.TerminalPort()), NodeStatus::NotRegistered);
    EXPECT_TRUE(Eventually([&] { return !door.IsConnected(); }));
}

// A crowd logs in under one number with one address, each member keeping a few silent connections: under the number
// of the door that is away, with its address, and under a number that nobody registered. The log-ins ping the door's
// holder one at a time and refusals wait little, and the port takes no more connections while the threads of those
// that it closed still work: the crowd ties up no more threads than twice the port's places besides its own, and the
// door comes back.
TEST(TerminalNumbers, ACrowdThatStatesOneAddressTiesUpNoMoreThreadsThanThePortHasPlaces) {
    constexpr int kPlaces = 256;
    constexpr int kCrowd = 8;
    constexpr std::size_t kHeldEach = 4;
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0002", .card = 4711, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = 1});
    door.Disconnect();
    const pid_t server = site.Process().Id();

    for (const NodeId node : {NodeId{1}, NodeId{9}}) {
        SCOPED_TRACE(node);
        const int before = FiguresOf(server).value().threads;
        int most = before;
        {
            std::vector<std::jthread> crowd;
            for (int member = 0; member < kCrowd; ++member) {
                crowd.emplace_back([&](const std::stop_token& stop) {
                    std::deque<CMessageClient> held;
                    while (!stop.stop_requested()) {
                        held.emplace_back(site.TerminalPort()).Send(CTerminalDevice({.node = node}).LoginMessage());
                        if (held.size() > kHeldEach) held.pop_front();
                    }
                });
            }
            for (const auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < 2s;) {
                most = std::max(most, FiguresOf(server).value().threads);
            }
        }
        EXPECT_LT(most, before + 2 * kPlaces + kCrowd * static_cast<int>(kHeldEach)) << "threads before: " << before;
    }
    EXPECT_TRUE(Eventually([&] { return door.LogIn(site.TerminalPort()) == NodeStatus::Normal; }));
    EXPECT_EQ(door.PresentCard(4711).value, "0002");
}

// While the registered door is away a stranger may log in under its number, but the door takes it back, and the
// stranger cannot take it from the door.
TEST(TerminalNumbers, TheRegisteredDoorTakesItsNumberBackFromAStranger) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0002", .card = 4711, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = 1});
    door.Disconnect();

    CVirtualTerminal stranger({.node = 1, .hardwareAddress = kStrangerAddress});
    ASSERT_EQ(stranger.LogIn(site.TerminalPort()), NodeStatus::HardwareAddressDiffers);
    EXPECT_NE(stranger.PresentCard(4711).result, kOk);

    EXPECT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_TRUE(Eventually([&] { return !stranger.IsConnected(); }));
    EXPECT_EQ(door.PresentCard(4711).value, "0002");
    EXPECT_EQ(stranger.LogIn(site.TerminalPort()), NodeStatus::NumberInUse);
    EXPECT_EQ(door.PresentCard(4711).value, "0002");
}

// Peers that are not the registered terminal log in and out as fast as they can; the system log takes their comings and
// goings once a minute under the registered door's number and under all others together, and every one of the door's.
TEST(TerminalNumbers, StrangersWhoComeAndGoFillNoLog) {
    constexpr NodeId kDoor = 1;
    constexpr NodeId kUnregistered = 100;
    CSite site({.server = SiteServer::Program, .start = false});
    site.RegisterTerminal({.node = kDoor});
    site.Start();
    const auto entries = [&](NodeId node, SystemAction action) {
        return std::ranges::count_if(site.SystemLog(), [&](const GKDB_SYSLOGLISTROW& row) {
            return row.source == node && row.logaction == action;
        });
    };
    const auto comeAndGo = [&](CVirtualTerminal& terminal, long times) {
        for (long time = 1; time <= times; ++time) {
            ASSERT_TRUE(terminal.LogIn(site.TerminalPort()));
            terminal.Disconnect();
        }
    };

    CVirtualTerminal stranger({.node = kUnregistered});
    CVirtualTerminal another({.node = kUnregistered + 1});
    CVirtualTerminal impostor({.node = kDoor, .hardwareAddress = kStrangerAddress});
    comeAndGo(stranger, 20);
    comeAndGo(another, 20);
    comeAndGo(impostor, 20);
    CVirtualTerminal door({.node = kDoor});
    comeAndGo(door, 2);

    EXPECT_TRUE(Eventually([&] { return entries(kDoor, SystemAction::TerminalDisconnected) == 3; }));
    EXPECT_EQ(entries(kDoor, SystemAction::TerminalConnected), 3);
    EXPECT_EQ(entries(kUnregistered, SystemAction::TerminalConnected), 1);
    EXPECT_EQ(entries(kUnregistered, SystemAction::TerminalDisconnected), 1);
    EXPECT_EQ(entries(kUnregistered + 1, SystemAction::TerminalConnected), 0);
}

// Connections that never log in fill every place of the port, from one address and then from another, and keep
// coming: a door that connects still gets a place, and the doors that are logged in keep theirs.
TEST(TerminalNumbers, StrangersWhoSayNothingKeepNoDoorOut) {
    constexpr std::size_t kPlaces = 256;
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0002", .card = 4711, .links = {{1, kLinked}, {2, kLinked}}});
    site.RegisterTerminal({.node = 1});
    site.Start();
    CVirtualTerminal& present = site.AddTerminal({.node = 2});

    std::deque<CMessageClient> strangers;
    for (std::size_t opened = 0; opened < kPlaces + 8; ++opened) {
        strangers.emplace_back(ConnectFrom(opened < kPlaces / 2 ? "127.0.0.2" : "127.0.0.3", site.TerminalPort()));
    }
    strangers.back().Sync();  // The port has taken every one by then.

    CVirtualTerminal door({.node = 1});
    EXPECT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_EQ(door.PresentCard(4711).value, "0002");
    EXPECT_EQ(present.PresentCard(4711).value, "0002");
}

}  // namespace
}  // namespace gk::testkit
