#include <csignal>
#include <functional>

#include <gmock/gmock.h>

#include "db/storage/connection.h"
#include "protocol/console_requests.h"
#include "protocol/setting_names.h"
#include "testkit/base/wait.h"
#include "testkit/console/raw_console.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

constexpr std::uint32_t kCard = 4711;
constexpr std::uint32_t kNewCard = 4712;

/// A change of user 0002, stored on terminal 1, and what the terminal holds once it has been told.
struct PendingCase {
    const char* name;
    std::function<msg::CNetMessage(const CSite&)> request;
    std::function<void(const CSite&, const std::optional<StoredUser>&)> expectTold;
};

msg::CNetMessage NewCard(const CSite& site) {
    GKDB_USERINFO record;
    EXPECT_EQ(db::GKDB_GetUserInfo(site.Handle(), "0002", &record, nullptr), kOk);
    record.rfid = static_cast<std::int32_t>(kNewCard);
    return CRawConsole::Compose(PVREQ_UPDATE_USER_INFO, std::string_view("0002"), record);
}

const PendingCase kPendingCases[] = {
    {"deletion",
     [](const CSite&) { return CRawConsole::Compose(PVREQ_DELETE_USER_INFO, std::string_view("0002"), true); },
     [](const CSite&, const std::optional<StoredUser>& user) { EXPECT_FALSE(user); }},
    {"update", NewCard,
     [](const CSite&, const std::optional<StoredUser>& user) {
         ASSERT_TRUE(user);
         EXPECT_EQ(user->property.cardNumber, kNewCard);
     }},
    {"link removal",
     [](const CSite&) { return CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1, std::string_view("0002")); },
     [](const CSite&, const std::optional<StoredUser>& user) { EXPECT_FALSE(user); }},
    {"removal of all links",
     [](const CSite&) { return CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1, std::string_view("")); },
     [](const CSite&, const std::optional<StoredUser>& user) { EXPECT_FALSE(user); }},
    {"link timezone",
     [](const CSite&) {
         return CRawConsole::Compose(PVREQ_UPDATE_USER_TIMEZONE_CODE, 1, std::string_view("0002"), 3, 0);
     },
     [](const CSite& site, const std::optional<StoredUser>& user) {
         std::int32_t code = 0;
         EXPECT_EQ(db::GKDB_GetNodeUser(site.Handle(), 1, "0002", nullptr, nullptr, nullptr, &code, nullptr), kOk);
         EXPECT_EQ(code, 3);
         EXPECT_TRUE(user);
     }},
};

// The door stops answering, the server is killed while it waits for the door, and both come back: the change that the
// database holds reaches the door all the same, and nothing is left pending.
TEST(PendingChanges, ReachTheTerminalAfterTheServerWasKilledBeforeItAnswered) {
    for (const PendingCase& each : kPendingCases) {
        SCOPED_TRACE(each.name);
        CSite site({.server = SiteServer::Program, .start = false});
        site.AddManager();
        site.AddUser({.id = "0002", .card = kCard, .links = {{1, kSaved}}});
        site.Start();
        CVirtualTerminal& door = site.AddTerminal({.node = 1});
        ASSERT_TRUE(door.User("0002"));

        CRawConsole console(site.ConsolePort());
        ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
        door.StaySilent();
        const std::size_t commandsBefore = door.Commands().size();
        console.Begin(each.request(site));
        ASSERT_TRUE(Eventually([&] { return door.Commands().size() > commandsBefore; }));
        site.Process().Signal(SIGKILL);
        ASSERT_EQ(site.WaitForExit(), 128 + SIGKILL);
        ASSERT_TRUE(door.User("0002")) << "the door was told before the kill";

        site.Start();
        door.Recover();
        const std::optional<NodeStatus> status = door.LogIn(site.TerminalPort());
        ASSERT_TRUE(status == NodeStatus::Normal || status == NodeStatus::UserCountDiffers);
        ASSERT_TRUE(Eventually([&] { return !site.IsPending(1, "0002"); }));
        each.expectTold(site, door.User("0002"));
        EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
    }
}

// The door takes the change, and the server is killed while the database keeps it from deleting the row. The row that
// it leaves behind costs the door one more download when it is back, and then it goes.
TEST(PendingChanges, ARowLeftByAKillAfterTheDeliveryIsSentOnceMoreAndThenRemoved) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    site.AddUser({.id = "0002", .card = kCard, .links = {{1, kSaved}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = 1});
    CRawConsole console(site.ConsolePort());
    ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));

    // The change is committed before the door hears of it; from then on another writer holds the database.
    door.Hold(TerminalCommand::UpdateUserCard);
    console.Begin(NewCard(site));
    ASSERT_TRUE(door.WaitForCommand(TerminalCommand::UpdateUserCard));
    db::CConnection writer({.name = site.Home().File(GK_DB_FILE.fallback).string()});
    writer.Execute({"UPDATE HVGK_TERMINALSYNC SET eventtime = eventtime"});
    door.Recover();
    EXPECT_THAT(console.Await(PVREQ_UPDATE_USER_INFO).Numbers(), testing::ElementsAre(kOk, 1, 0));
    site.Process().Signal(SIGKILL);
    ASSERT_EQ(site.WaitForExit(), 128 + SIGKILL);
    writer.RollBack();
    ASSERT_EQ(door.User("0002").value().property.cardNumber, kNewCard);
    ASSERT_TRUE(site.IsPending(1, "0002"));

    site.Start();
    door.Recover();
    door.ForgetCommands();
    const std::optional<NodeStatus> status = door.LogIn(site.TerminalPort());
    ASSERT_TRUE(status == NodeStatus::Normal || status == NodeStatus::UserCountDiffers);
    ASSERT_TRUE(Eventually([&] { return !site.IsPending(1, "0002"); }));
    EXPECT_EQ(door.Commands(TerminalCommand::RegisterUser).size(), 1U);
    EXPECT_EQ(door.User("0002").value().property.cardNumber, kNewCard);
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
}

}  // namespace
}  // namespace gk::testkit
