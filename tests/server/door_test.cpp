#include "server/access/timezone_store.h"
#include "server/core/batch_lock.h"
#include "tests/server/support.h"

namespace gk::server {
namespace {

using Kind = AuthRequestKind;

constexpr NodeId kDoor = 1;

/// Wednesdays from 08:31 to 17:14 in timezone 1, from 09:00 to 17:59 in timezone 2, never in timezone 3. On 25
/// December, the last date of its list, timezone 1 admits only from 23:00 to 23:44.
void StoreOfficeHours(CSite& site) {
    constexpr std::uint32_t kNineToSeventeen = 0x3FE00;
    constexpr int kWednesday = 3;
    GKTimezoneTable2 table = DefaultTimezoneTable();
    GKTZMinuteTable minutes;
    for (int place = 0; place < 3; ++place) {
        table.timezones[place].rows = {};
    }
    table.timezones[0].rows[TimezoneRowOfDay(kWednesday)].hours = kNineToSeventeen;
    table.timezones[1].rows[TimezoneRowOfDay(kWednesday)].hours = kNineToSeventeen;
    minutes.limits[0][MinuteRowOfDay(kWednesday)][8] = 30;
    minutes.limits[0][MinuteRowOfDay(kWednesday)][17] = 15;

    table.timezones[0].holidayCode = 2;
    table.holidays[1].dates.back() = 1225;
    table.timezones[0].rows[kHolidayRow].hours = 1U << 23;
    minutes.limits[0][kHolidayRow][23] = 45;
    ASSERT_EQ(site.Services().timezones.Store(site.Database(), table), kOk);
    ASSERT_EQ(site.Services().timezones.Store(site.Database(), minutes), kOk);
}

/// Person n has finger n, card n and the password "pw<n>", and is in group 7.
UserSeed Person(int number, std::map<NodeId, TerminalLink> links = {{kDoor, kLinked}}) {
    return {.id = fmt::format("A{:03}", number),
            .password = fmt::format("pw{}", number),
            .card = number,
            .fingers = {static_cast<FingerNumber>(number)},
            .group = 7,
            .links = std::move(links)};
}

/// Names one person, in lower case, and presents the factor of another.
AuthAnswer Present(CVirtualTerminal& door, Kind kind, int named, int owner) {
    const std::string id = fmt::format("a{:03}", named);
    switch (kind) {
        case Kind::Password:
        case Kind::PasswordAnyTime: return door.Authenticate(kind, id, TextAsBytes(fmt::format("pw{}", owner)));
        case Kind::Card:
        case Kind::CardAnyTime: return door.Authenticate(kind, "", AsBytes(owner));
        case Kind::IdentifyByPrefix: return door.Authenticate(kind, "a0", FingerTemplate(owner));
        case Kind::IdentifyInGroup: return door.Authenticate(kind, "7", FingerTemplate(owner));
        default: return door.Authenticate(kind, id, FingerTemplate(owner));
    }
}

TEST(Door, DecidesEveryKindOfRequestForEveryKindOfUser) {
    CManualClock clock;
    CSite site({.clock = &clock});
    StoreOfficeHours(site);
    std::vector<UserSeed> people = {Person(1),
                                    Person(2, {{kDoor, kSaved}}),
                                    Person(3, {{kDoor, {.reserved = true}}}),
                                    Person(4),
                                    Person(5),
                                    Person(6, {{2, kLinked}}),
                                    Person(7),
                                    Person(8)};
    people[3].validUntil = clock.LocalNow() - 1s;
    people[4].validFrom = clock.LocalNow() + 1s;
    people[6].timezone = 3;
    people[7].validUntil = clock.LocalNow();
    site.AddUsers(people);
    CVirtualTerminal& door = site.AddTerminal();

    constexpr Kind kKinds[] = {Kind::Fingerprint,
                               Kind::Password,
                               Kind::Card,
                               Kind::FingerprintAnyTime,
                               Kind::PasswordAnyTime,
                               Kind::CardAnyTime,
                               Kind::Identify,
                               Kind::IdentifyByPrefix,
                               Kind::IdentifyInGroup,
                               Kind::FingerprintAndPassword,
                               Kind{16},
                               Kind{131}};
    constexpr struct {
        std::string_view who;
        int number;
        std::string_view admitted;  // One mark for each kind: admitted, refused for the time and named, or refused.
    } kCases[] = {
        {"linked", 1, "xxxxxxxxx..."},
        {"stored in the terminal", 2, "xxxxxx......"},
        {"reserved", 3, "............"},
        {"expired", 4, "............"},
        {"not valid yet", 5, "............"},
        {"linked to another door", 6, "............"},
        {"outside his timezone", 7, "tttxxxttt..."},
        {"in his last second", 8, "xxxxxxxxx..."},
        {"unknown", 9, "............"},
    };
    constexpr int kStranger = 99;
    for (const auto& user : kCases) {
        for (std::size_t place = 0; place < std::size(kKinds); ++place) {
            SCOPED_TRACE(fmt::format("{}, kind {}", user.who, static_cast<int>(kKinds[place])));
            const std::string id = Person(user.number).id;
            const char mark = user.admitted[place];
            const AuthAnswer expected = mark == 'x'   ? Admission(id)
                                        : mark == 't' ? AuthAnswer{kRefusal.result, id}
                                                      : kRefusal;
            EXPECT_EQ(Present(door, kKinds[place], user.number, user.number), expected);
            EXPECT_EQ(Present(door, kKinds[place], user.number, kStranger), kRefusal);
        }
    }
    EXPECT_EQ(Present(door, Kind::Fingerprint, 1, 8), kRefusal) << "another user's finger";
    EXPECT_EQ(Present(door, Kind::Password, 1, 8), kRefusal) << "another user's password";
}

TEST(Door, TakesOnlyTheFactorsOfTheUsersTypeAndNeverAnEmptyOne) {
    CSite site;
    UserSeed cardOnly = Person(1);
    cardOnly.authType = AuthType::Card;
    site.AddUser(cardOnly);
    site.AddUser({.id = "NONE", .authType = AuthType::FingerprintPasswordAndCard, .links = {{kDoor, kLinked}}});
    site.AddUser({.id = "LONG", .password = "123456789", .links = {{kDoor, kLinked}}});
    CVirtualTerminal& door = site.AddTerminal();

    EXPECT_EQ(Present(door, Kind::Card, 1, 1), Admission("A001"));
    for (const Kind kind : {Kind::Password, Kind::Fingerprint, Kind::Identify}) {
        EXPECT_EQ(Present(door, kind, 1, 1), kRefusal);
    }
    EXPECT_EQ(door.PresentPassword("NONE", ""), kRefusal);
    EXPECT_EQ(door.PresentCard(0), kRefusal);
    EXPECT_EQ(door.PresentFinger("NONE", {}), kRefusal);
    EXPECT_EQ(door.PresentFinger(Bytes(400, 0xAB)), kRefusal);

    EXPECT_EQ(door.PresentPassword("LONG", "123456789"), Admission("LONG"));
    EXPECT_EQ(door.PresentPassword("LONG", "12345678"), kRefusal);
    EXPECT_EQ(door.PresentPassword("LONG", "1234567890"), kRefusal);
}

TEST(Door, NarrowsASearchToThePrefixOrTheGroup) {
    CSite site;
    site.AddUser(Person(1));
    site.AddUser({.id = "B002", .fingers = {2, 3}, .links = {{kDoor, kLinked}}});
    CVirtualTerminal& door = site.AddTerminal();

    EXPECT_EQ(door.PresentFinger(FingerTemplate(3)), Admission("B002"));
    EXPECT_EQ(door.Authenticate(Kind::IdentifyByPrefix, "A", FingerTemplate(2)), kRefusal);
    EXPECT_EQ(door.Authenticate(Kind::IdentifyByPrefix, "", FingerTemplate(2)), Admission("B002"));
    EXPECT_EQ(door.Authenticate(Kind::IdentifyInGroup, "7", FingerTemplate(2)), kRefusal);
    EXPECT_EQ(door.Authenticate(Kind::IdentifyInGroup, "abc", FingerTemplate(2)), Admission("B002"));
}

TEST(Door, KeepsToTheEdgesOfATimezoneAlsoAfterARestart) {
    CManualClock clock;
    CSite site({.clock = &clock});
    StoreOfficeHours(site);
    for (const std::int16_t code : {1, 2, 4, 17}) {
        site.AddUser({.id = fmt::format("{:04}", code), .card = code, .timezone = code, .links = {{kDoor, kLinked}}});
    }
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();

    const struct {
        int timezone;
        OleDate time;
        bool admitted;
    } cases[] = {
        {1, At(2026, 1, 14, 8, 30), false},  {1, At(2026, 1, 14, 8, 31), true},    {1, At(2026, 1, 14, 17, 14), true},
        {1, At(2026, 1, 14, 17, 15), false}, {1, At(2026, 1, 15, 12), false},      {1, At(2024, 12, 25, 12), false},
        {1, At(2024, 12, 25, 23, 44), true}, {1, At(2024, 12, 25, 23, 45), false}, {2, At(2026, 1, 14, 8, 59), false},
        {2, At(2026, 1, 14, 9), true},       {2, At(2026, 1, 14, 17, 59), true},   {2, At(2026, 1, 14, 18), false},
        {2, At(2024, 12, 25, 12), true},     {4, At(2026, 1, 18, 3), true},        {17, At(2026, 1, 14, 12), false},
    };
    for (const auto& each : cases) {
        clock.SetLocal(each.time);
        EXPECT_EQ(door.PresentCard(each.timezone).result == kOk, each.admitted)
            << "timezone " << each.timezone << " at " << each.time.ToString();
    }
}

TEST(Door, UsesTheTerminalsOwnTimezoneOnlyInTheEditionsThatHaveOne) {
    for (const std::int32_t edition : {0, 23}) {
        CSite site({.settings = Edition(edition)});
        StoreOfficeHours(site);
        site.AddUser({.id = "0001", .card = 1, .links = {{kDoor, {.timezoneCode = 3}}}});
        site.AddUser({.id = "0002", .card = 2, .timezone = 3, .links = {{kDoor, kLinked}}});
        site.Start();
        CVirtualTerminal& door = site.AddTerminal();
        const AuthAnswer refusedAtThisHour{kRefusal.result, "0001"};
        EXPECT_EQ(door.PresentCard(1), edition == 23 ? refusedAtThisHour : Admission("0001"));
        EXPECT_EQ(door.PresentCard(2), (AuthAnswer{kRefusal.result, "0002"}));
    }
}

TEST(Door, IsBusyDuringABulkDeletion) {
    CSite site;
    site.AddUser(Person(1));
    CVirtualTerminal& door = site.AddTerminal();

    site.Services().batchLock.Begin();
    EXPECT_EQ(door.PresentCard(1).result, GKCOMSVR_ERR_SERVER_BUSY);
    site.Services().batchLock.End(1);
    EXPECT_EQ(door.PresentCard(1), Admission("A001"));
}

TEST(Door, CancelsOnlyItsOwnSearchAndIsBusyAtTheLimit) {
    CSearchClock clock;
    CSite site({.clock = &clock, .settings = CSettings().Set(GK_MAXAUTH_CNT, 2)});
    site.AddUser(Person(1, {{1, kLinked}, {2, kLinked}, {3, kLinked}}));
    CVirtualTerminal& cancelling = site.AddTerminal({.node = 1});
    CVirtualTerminal& waiting = site.AddTerminal({.node = 2});
    CVirtualTerminal& third = site.AddTerminal({.node = 3});

    clock.HoldSearches();
    const PendingRequest first = cancelling.BeginAuthentication(Kind::Identify, "", FingerTemplate(1));
    const PendingRequest second = waiting.BeginAuthentication(Kind::Identify, "", FingerTemplate(1));
    ASSERT_TRUE(waiting.Sync());
    EXPECT_EQ(cancelling.CancelAuthentication(), kOk);
    EXPECT_EQ(third.PresentCard(1).result, GKCOMSVR_ERR_SERVER_BUSY);

    clock.ReleaseSearches();
    EXPECT_EQ(cancelling.AwaitAuthentication(first), kRefusal);
    EXPECT_EQ(waiting.AwaitAuthentication(second), Admission("A001"));
    EXPECT_EQ(cancelling.PresentFinger(FingerTemplate(1)), Admission("A001"));
}

TEST(Door, KeepsTheTerminalWaitingDuringALongSearchAndGivesUpAtTheTimeLimit) {
    CSearchClock clock;
    CSite site({.clock = &clock, .settings = CSettings().Set(GK_SEARCH_TIMEOUT, 3)});
    for (int number = 1; number <= 8; ++number) {
        site.AddUser(Person(number));
    }
    CVirtualTerminal& door = site.AddTerminal();

    clock.SlowSearches(500ms);
    EXPECT_EQ(door.PresentFinger(FingerTemplate(5)), Admission("A005"));
    // The search's other threads may ask about a few users after the owner while he is being compared.
    EXPECT_GE(door.KeepAlives(), 2);
    EXPECT_EQ(door.PresentFinger(FingerTemplate(8)), kRefusal);
}

TEST(Timezones, AreValidOnlyWithDistinctCodes) {
    const auto validAfter = [](auto change) {
        GKTimezoneTable2 table = DefaultTimezoneTable();
        change(table);
        return ValidateTimezoneSet(table);
    };
    EXPECT_TRUE(validAfter([](auto&) {}));
    EXPECT_FALSE(validAfter([](auto& table) { table.timezones[2].code = 0; }));
    EXPECT_FALSE(validAfter([](auto& table) { table.holidays[8].code = 4; }));
    EXPECT_FALSE(validAfter([](auto& table) { table.timezoneCount = 17; }));
}

}  // namespace
}  // namespace gk::server
