#include <gmock/gmock.h>

#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

constexpr std::uint8_t kLongestTimeout = 255;  // Seconds; a command to the door waits twice that.

// Door 1 logs in with a change pending and then answers no command, as a door whose network has half failed or a
// peer that states its address. Door 2, which has a change pending too, gets it in its usual time all the same, and
// door 1 is owed its change still.
TEST(SilentTerminal, HoldsUpNoOtherTerminalsDelivery) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUsers(std::vector<UserSeed>{{.id = "0002", .card = 4711, .links = {{1, kSaved}}},
                                        {.id = "0003", .card = 4712, .links = {{2, kSaved}}}});
    for (const auto& [node, userId] : {std::pair<NodeId, const char*>{1, "0002"}, {2, "0003"}}) {
        ASSERT_EQ(db::GKDB_AddNodeSync(site.Handle(), node, userId, nullptr, db::kCommit), kOk);
    }
    site.Start();

    CVirtualTerminal silent({.node = 1, .networkTimeout = kLongestTimeout});
    silent.StaySilent();
    ASSERT_EQ(silent.LogIn(site.TerminalPort()), NodeStatus::UserCountDiffers);
    ASSERT_TRUE(silent.WaitForCommand(TerminalCommand::DeleteUser)) << "the silent door's delivery has begun";

    CVirtualTerminal& door = site.AddTerminal({.node = 2});
    EXPECT_TRUE(Eventually([&] { return !site.IsPending(2, "0003"); }));
    EXPECT_TRUE(door.User("0003"));
    EXPECT_TRUE(site.IsPending(1, "0002"));
    EXPECT_FALSE(silent.User("0002"));
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
}

}  // namespace
}  // namespace gk::testkit
