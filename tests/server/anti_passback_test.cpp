#include "tests/server/support.h"

namespace gk::server {
namespace {

constexpr std::int32_t kHall = 2;
constexpr std::int32_t kYard = 3;
constexpr std::int32_t kVault = 5;

const ServerAnswer<std::uint32_t> kAllowed{kOk, 0};
const ServerAnswer<std::uint32_t> kTurnedBack{kOk, 1};

/// Terminals 1 and 2 lead from the hall into the vault.
void BuildVault(CSite& site) {
    site.AddUser({.id = "0001", .links = {{1, kLinked}, {2, kLinked}}});
    for (const NodeId node : {1, 2}) {
        ASSERT_EQ(db::GKDB_UpdateNodeApb(site.Handle(), node, kVault, kHall, nullptr, db::kCommit), kOk);
    }
}

std::int32_t ZoneOfUser(const CSite& site) {
    std::int32_t zone = -1;
    EXPECT_EQ(db::GKDB_GetUserAPBStatus(site.Handle(), "0001", &zone, nullptr), kOk);
    return zone;
}

TEST(AntiPassback, LetsAUserPassOnlyFromWhereHeIs) {
    CManualClock clock;
    CSite site({.clock = &clock});
    BuildVault(site);
    CVirtualTerminal& door = site.AddTerminal({.node = 1});
    site.AddTerminal({.node = 2});

    EXPECT_EQ(door.CheckApb("0001"), kAllowed);
    EXPECT_EQ(door.CheckApb("0001"), kTurnedBack);
    EXPECT_EQ(ZoneOfUser(site), kVault);
    EXPECT_EQ(door.CheckApb("0001", 2), kAllowed);
    EXPECT_EQ(ZoneOfUser(site), kHall);
    EXPECT_EQ(door.CheckApb("0009").result, GKDBSVR_ERR_NODATA_QUERIED);

    clock.Advance(1s);
    EXPECT_TRUE(Eventually([&] { return door.State().apbValue == 1; }));
}

TEST(AntiPassback, IsLenientWhileATerminalOfTheZoneIsOfflineUnlessToldOtherwise) {
    for (const std::int32_t option : {0, 1}) {
        CSite site({.settings = CSettings().Set(GK_APB_OPTION, option)});
        BuildVault(site);
        ASSERT_EQ(db::GKDB_UpdateUserApbInfo(site.Handle(), "0001", kYard, nullptr, db::kCommit), kOk);
        EXPECT_EQ(site.AddTerminal().CheckApb("0001"), option == 0 ? kAllowed : kTurnedBack);
        EXPECT_EQ(ZoneOfUser(site), option == 0 ? kVault : kYard);
    }
}

TEST(AntiPassback, FollowsAnAccessThatIsUploadedLate) {
    CManualClock clock;
    CSite site({.clock = &clock});
    BuildVault(site);
    CVirtualTerminal& door = site.AddTerminal();
    const auto zoneAfter = [&](TerminalEventType type, std::chrono::seconds age) {
        const auto time = GKTerminalTime::From(clock.LocalNow() - age);
        EXPECT_EQ(door.UploadEvent({.type = type, .userId = GKUserID("0001"), .time = time}), kOk);
        return ZoneOfUser(site);
    };
    EXPECT_EQ(zoneAfter(TerminalEventType::Access, 3s), 0);
    EXPECT_EQ(zoneAfter(TerminalEventType::Access, 4s), kVault);
    EXPECT_EQ(zoneAfter(TerminalEventType::ExitAccess, 4s), kHall);
}

/// A terminal, or whoever states its address, moves only the users who may pass it, also by the accesses that it
/// reports late.
TEST(AntiPassback, ATerminalMovesOnlyItsOwnUsers) {
    CManualClock clock;
    CSite site({.clock = &clock});
    BuildVault(site);
    site.AddUser({.id = "0002", .links = {{2, kSaved}}});
    ASSERT_EQ(db::GKDB_UpdateNodeApb(site.Handle(), 3, kVault, kHall, nullptr, db::kCommit), kOk);
    CVirtualTerminal& door = site.AddTerminal({.node = 3});
    const auto zoneOf = [&](const char* userId) {
        std::int32_t zone = -1;
        EXPECT_EQ(db::GKDB_GetUserAPBStatus(site.Handle(), userId, &zone, nullptr), kOk);
        return zone;
    };

    for (const char* other : {"0001", "0002"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(door.CheckApb(other), kTurnedBack);
        EXPECT_EQ(door.CheckApb(other, 2), kTurnedBack);
        const auto time = GKTerminalTime::From(clock.LocalNow() - 4s);
        EXPECT_EQ(door.UploadEvent({.type = TerminalEventType::Access, .userId = GKUserID(other), .time = time}), kOk);
        EXPECT_EQ(zoneOf(other), 0);
    }
}

// The latest access that a late upload moves the user by may be another terminal's: one that the user may not pass
// moves him no more than its own uploads do.
TEST(AntiPassback, ALateAccessMovesTheUserOnlyByATerminalOfHis) {
    CManualClock clock;
    CSite site({.clock = &clock});
    site.AddUser({.id = "0001", .links = {{1, kLinked}}});
    ASSERT_EQ(db::GKDB_UpdateNodeApb(site.Handle(), 3, kVault, kHall, nullptr, db::kCommit), kOk);
    CVirtualTerminal& own = site.AddTerminal({.node = 1});
    CVirtualTerminal& other = site.AddTerminal({.node = 3});
    const auto upload = [&](CVirtualTerminal& door, std::chrono::seconds age) {
        const auto time = GKTerminalTime::From(clock.LocalNow() - age);
        return door.UploadEvent({.type = TerminalEventType::Access, .userId = GKUserID("0001"), .time = time});
    };

    ASSERT_EQ(upload(other, 1s), kOk);
    ASSERT_EQ(upload(own, 4s), kOk);
    EXPECT_EQ(ZoneOfUser(site), 0);
}

}  // namespace
}  // namespace gk::server
