#include <gmock/gmock.h>

#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

constexpr HardwareAddress kStrangerAddress = {0x02, 0xde, 0xad, 0xbe, 0xef, 0x01};

// A terminal whose old connection is still open on the server logs in again at once: its new connection replaces the
// old one at the first try and is served.
TEST(TerminalNumbers, TheSameTerminalReplacesItsOldConnectionAtTheFirstTry) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0002", .card = 4711, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = 1});

    CVirtualTerminal again({.node = 1});
    ASSERT_EQ(again.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_TRUE(Eventually([&] { return !door.IsConnected(); }));
    EXPECT_EQ(again.PresentCard(4711).value, "0002");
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

}  // namespace
}  // namespace gk::testkit
