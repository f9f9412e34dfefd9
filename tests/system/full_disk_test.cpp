#include <filesystem>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "testkit/base/small_disk.h"
#include "testkit/console/raw_console.h"
#include "testkit/console/sample_requests.h"
#include "testkit/site/running_server.h"

namespace gk::testkit {
namespace {

constexpr std::int32_t kCard = 4711;
constexpr std::string_view kUser = "0002";

/// Enough for an installation and a few thousand events.
constexpr std::size_t kDiskBytes = 24 << 20;

/// A card access at the door, recorded in the terminal's log.
GKTerminalEvent RecordAccess(CVirtualTerminal& door) {
    return door.RecordEvent({.type = TerminalEventType::Access,
                             .code = static_cast<std::uint8_t>(AuthRequestKind::Card),
                             .userId = GKUserID(kUser)});
}

TEST(FullDisk, RefusesUploadsButNotTheDoorsAndTakesThemAgainOnceThereIsRoom) {
    std::string whyNot;
    if (!UseSmallTemporaryDisk(kDiskBytes, whyNot)) GTEST_SKIP() << whyNot;

    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    site.AddUser({.id = std::string(kUser), .card = kCard, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();
    std::set<TerminalEventKey> acknowledged;
    for (int event = 0; event < 10; ++event) {
        ASSERT_EQ(door.SendEvent(RecordAccess(door)), kOk);
        acknowledged.insert({1, event + 1});
    }

    // The database may still have room in its files, so the refusal comes once that is used up.
    CDiskFiller filler(site.Home().Root());
    filler.Fill();
    std::optional<GKTerminalEvent> refused;
    for (int attempt = 0; attempt < 20'000 && !refused; ++attempt) {
        const GKTerminalEvent event = RecordAccess(door);
        const ResultCode result = door.SendEvent(event);
        if (result == kOk) {
            acknowledged.insert({1, event.index});
        } else {
            // A commit that fails for want of room is a refusal, not the lost database that would end the server.
            EXPECT_THAT(result, testing::Not(testing::AnyOf(GKCOMSVR_ERR_CONNECTION_FAIL, GKCOMSVR_ERR_TIMEOUT,
                                                            GKDBSVR_ERR_CONNECTION_LOST)));
            refused = event;
        }
    }
    ASSERT_TRUE(refused) << "the disk never filled";
    EXPECT_NE(door.SendEvent(*refused), kOk);
    EXPECT_EQ(door.PresentCard(kCard).value, kUser);
    EXPECT_NE(door.PresentCard(kCard + 1).result, kOk);

    // An enrolment that cannot be stored lets nobody in.
    const GKUserProperty newcomer{.userId = GKUserID("0003"),
                                  .level = TerminalUserLevel::Ordinary,
                                  .authType = AuthType::Card,
                                  .cardNumber = kCard + 1};
    const ResultCode enrolled = door.Enrol(newcomer);
    EXPECT_EQ(door.PresentCard(kCard + 1).result == kOk, enrolled == kOk);

    // A console's change that cannot be stored changes no decision.
    CRawConsole console(site.ConsolePort());
    ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    GKDB_USERINFO visitor = SampleUser("0004");
    visitor.authtype = static_cast<std::int32_t>(AuthType::Card);
    visitor.rfid = kCard + 2;
    const ResultCode registered = console.Ask(PVREQ_REGISTER_USER_INFO, kAdminPrivilege, visitor, 0, "").result;
    const ResultCode linked = console.Ask(PVREQ_ADD_USER_TO_NODE2, 1, "0004", false, false).result;
    const ResultCode deleted = console.Ask(PVREQ_DELETE_USER_INFO, kUser, true).result;
    EXPECT_EQ(door.PresentCard(kCard + 2).result == kOk, registered == kOk && linked == kOk);
    EXPECT_EQ(door.PresentCard(kCard).result == kOk, deleted != kOk);
    EXPECT_TRUE(site.Process().IsRunning());

    filler.Free();
    EXPECT_EQ(door.SendEvent(*refused), kOk);
    acknowledged.insert({1, refused->index});
    const GKTerminalEvent later = RecordAccess(door);
    EXPECT_EQ(door.SendEvent(later), kOk);
    acknowledged.insert({1, later.index});
    EXPECT_EQ(door.PresentCard(kCard).value, kUser);
    EXPECT_TRUE(site.Process().IsRunning());

    GKDB_USERINFO user;
    EXPECT_EQ(db::GKDB_GetUserInfo(site.Handle(), "0003", &user, nullptr) == kOk, enrolled == kOk);
    EXPECT_EQ(db::GKDB_GetUserInfo(site.Handle(), "0004", &user, nullptr) == kOk, registered == kOk);

    const auto stored = StoredEvents(site);
    for (const TerminalEventKey& event : acknowledged) {
        EXPECT_EQ(stored.contains(event) ? stored.at(event) : 0, 1) << "event " << event.second;
    }
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
}

}  // namespace
}  // namespace gk::testkit
