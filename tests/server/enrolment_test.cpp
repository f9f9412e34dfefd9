#include <thread>

#include "server/users/user_cache.h"
#include "tests/server/support.h"

namespace gk::server {
namespace {

constexpr std::uint32_t kCardTerminal = 261;

GKUserProperty Newcomer(std::string_view id, AuthType authType = AuthType::Fingerprint, std::uint32_t card = 0) {
    return {.userId = GKUserID(id), .level = TerminalUserLevel::Ordinary, .authType = authType, .cardNumber = card};
}

/// The samples of one finger have the same length, as the per-finger packing needs.
GKFingerprintBlock TwoFingers(FingerNumber first) {
    const Bytes one = FingerTemplate(first, 0);
    const Bytes other = FingerTemplate(first + 1, 0);
    return MakeTemplates({one, one, other, other});
}

bool IsInDatabase(const CSite& site, const char* userId) {
    GKDB_USERINFO user;
    return db::GKDB_GetUserInfo(site.Handle(), userId, &user, nullptr) == kOk;
}

TEST(Enrolment, StoresTheUserAndSendsHimBackInEachForm) {
    for (const Enrolment form : {Enrolment::New, Enrolment::NewPerFinger, Enrolment::FromMenu}) {
        const bool hasSensor = form != Enrolment::FromMenu;
        CSite site;
        CVirtualTerminal& door = site.AddTerminal({.hardwareType = hasSensor ? 3 : kCardTerminal});
        GKUserProperty user = Newcomer("0007", hasSensor ? AuthType::FingerprintOrCard : AuthType::Card, 77);
        user.level = TerminalUserLevel::Master;
        const GKFingerprintBlock templates = hasSensor ? TwoFingers(1) : GKFingerprintBlock();

        ASSERT_EQ(door.Enrol(user, templates, form), kOk);
        ASSERT_TRUE(Eventually([&] { return door.User("0007").has_value(); }));
        EXPECT_EQ(door.User("0007"), (StoredUser{user, templates}));
        EXPECT_EQ(door.Enrol(Newcomer("0007", AuthType::Card, 78), {}, form), GKDBSVR_ERR_DATA_DUPLICATED);

        site.Start();
        ASSERT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
        EXPECT_EQ(door.PresentCard(77), Admission("0007"));
        EXPECT_EQ(door.PresentFinger("0007", FingerTemplate(2)), hasSensor ? Admission("0007") : kRefusal);
        EXPECT_EQ(door.GetUserInfo("0007").value, user);
    }
}

TEST(Enrolment, LeavesNothingBehindWhenItIsRefused) {
    CSite site;
    site.AddUser({.id = "0001", .fingers = {1}});
    CVirtualTerminal& door = site.AddTerminal();
    GKUserProperty inUnknownGroup = Newcomer("0002");
    inUnknownGroup.groupId = 5;

    EXPECT_EQ(door.Enrol(inUnknownGroup, TwoFingers(5)), GKSERVER_ERROR_NOGROUP);
    EXPECT_EQ(door.Enrol(Newcomer("0002"), TwoFingers(1)), GKCOMSVR_ERR_FINGERPRINT_EXIST);
    EXPECT_EQ(door.Enrol(Newcomer("0002"), MakeTemplates({Bytes(50, 1)})), fingerprint::HXBIO_ERROR_INVALID_DATA);
    EXPECT_EQ(door.Enrol(Newcomer("0002"), {}, Enrolment::FromMenu), GKSERVER_ERROR_INVALID_NODE_TYPE);
    EXPECT_EQ(door.Enrol(Newcomer("00002"), TwoFingers(5)), GKDBSVR_ERR_INVALID_PARAM);
    RefuseWrites(site, "INSERT", "HVGK_TERMINALUSER");
    EXPECT_NE(door.Enrol(Newcomer("0002"), TwoFingers(5)), kOk);

    EXPECT_FALSE(IsInDatabase(site, "0002"));
    EXPECT_EQ(site.Services().users.Counts().users, 1);
    EXPECT_EQ(site.Services().users.CountsOf(1).saved, 0);
}

TEST(Enrolment, TakesADuplicateFingerWhenTheSearchIsSwitchedOff) {
    CSite site({.settings = CSettings().Set(GK_SEARCH_INTERVAL, 0)});
    site.AddUser({.id = "0001", .fingers = {1}});
    EXPECT_EQ(site.AddTerminal().Enrol(Newcomer("0002"), TwoFingers(1)), kOk);
}

TEST(Enrolment, EndsAtTheCapacityOfTheTerminalAndOfTheServer) {
    CSite site;
    CVirtualTerminal& small = site.AddTerminal({.node = 1, .hardwareType = 2});
    CVirtualTerminal& large = site.AddTerminal({.node = 2});
    CVirtualTerminal& cardDoor = site.AddTerminal({.node = 3, .hardwareType = kCardTerminal});
    {
        auto editor = site.Services().users.Edit();
        for (int number = 0; number < 9998; ++number) {
            const GKUserID id(fmt::format("{:04}", number));
            editor.Add({.userid = id}, "");
            if (number < 399) editor.SetLink(id, 1, kSaved);
        }
    }

    EXPECT_EQ(small.Enrol(Newcomer("AAAA"), TwoFingers(1)), kOk);
    EXPECT_EQ(small.Enrol(Newcomer("BBBB"), TwoFingers(3)), GKSERVER_ERROR_MAX_NODEUSER);
    EXPECT_EQ(large.Enrol(Newcomer("BBBB"), TwoFingers(3)), kOk);
    EXPECT_EQ(large.Enrol(Newcomer("CCCC"), TwoFingers(5)), GKSERVER_ERROR_MAXSERVERUSER);
    EXPECT_EQ(large.Enrol(Newcomer("CCCC"), TwoFingers(5), Enrolment::NewPerFinger), GKSERVER_ERROR_MAXSERVERUSER);
    EXPECT_EQ(cardDoor.Enrol(Newcomer("CCCC", AuthType::Card, 1), {}, Enrolment::FromMenu),
              GKSERVER_ERROR_MAXSERVERUSER);
}

TEST(Enrolment, QueuesAUserWhomTheTerminalDoesNotTakeBack) {
    CSite site;
    CVirtualTerminal& door = site.AddTerminal();
    door.Refuse(TerminalCommand::RegisterUser, GKTERMINAL_ERR_SAVE_USER);
    ASSERT_EQ(door.Enrol(Newcomer("0001"), TwoFingers(1)), kOk);
    EXPECT_TRUE(Eventually([&] { return site.IsPending(1, "0001"); }));

    // So does a server that stops while downloads still wait.
    door.Ignore(TerminalCommand::RegisterUser);
    ASSERT_EQ(door.Enrol(Newcomer("0002"), TwoFingers(3)), kOk);
    ASSERT_EQ(door.Enrol(Newcomer("0003"), TwoFingers(5)), kOk);
    site.Stop();
    EXPECT_TRUE(site.IsPending(1, "0002"));
    EXPECT_TRUE(site.IsPending(1, "0003"));
}

TEST(Enrolment, CarriesNewFactorsToEveryTerminalThatStoresTheUser) {
    CSite site;
    site.AddUser(
        {.id = "0001", .card = 1, .fingers = {1}, .links = {{1, kSaved}, {2, kSaved}, {3, kSaved}, {4, kLinked}}});
    CVirtualTerminal& enrolling = site.AddTerminal({.node = 1});
    CVirtualTerminal& other = site.AddTerminal({.node = 2});
    CVirtualTerminal& asking = site.AddTerminal({.node = 4});

    const GKUserProperty renewed = Newcomer("0001", AuthType::FingerprintAndCard, 2);
    EXPECT_EQ(enrolling.Enrol(renewed, TwoFingers(1), Enrolment::Replace), kOk) << "his own finger is no duplicate";
    ASSERT_EQ(enrolling.Enrol(renewed, TwoFingers(5), Enrolment::Replace), kOk);

    const Bytes first = FingerTemplate(5, 0);
    const Bytes second = FingerTemplate(6, 0);
    const StoredUser expected{renewed, MakeTemplates({first, second, first, second})};
    EXPECT_EQ(enrolling.User("0001"), expected);
    EXPECT_EQ(other.User("0001"), expected);
    EXPECT_TRUE(site.IsPending(3, "0001"));
    EXPECT_EQ(asking.PresentFinger(FingerTemplate(6)), Admission("0001"));
    EXPECT_EQ(asking.PresentFinger(FingerTemplate(1)), kRefusal);
    EXPECT_EQ(asking.PresentCard(1), kRefusal);
    EXPECT_EQ(site.SystemLog().back().logaction, SystemAction::FingerprintReenrolled);
}

TEST(Enrolment, RacesUploadsAndSearchesWithoutLosingAnything) {
    constexpr int kRounds = 12;
    CSite site({.settings = CSettings().Set(GK_SEARCH_INTERVAL, 0)});
    site.AddUser({.id = "0001", .fingers = {1}, .links = {{5, kLinked}}});
    std::vector<CVirtualTerminal*> doors;
    for (NodeId node = 1; node <= 5; ++node) {
        doors.push_back(&site.AddTerminal({.node = node}));
    }

    // The first two contend for each id, so every round has a rollback next to the other terminals' commits.
    std::atomic<int> enrolled = 0;
    const auto work = [&](CVirtualTerminal& door, int round) {
        if (door.Node() <= 2) {
            if (door.Enrol(Newcomer(fmt::format("E{:03}", round)), TwoFingers(10 + 2 * round)) == kOk) ++enrolled;
        } else if (door.Node() <= 4) {
            EXPECT_EQ(door.UploadAccess("0001", AuthRequestKind::Identify), kOk);
        } else {
            EXPECT_EQ(door.PresentFinger(FingerTemplate(1)), Admission("0001"));
        }
    };
    std::vector<std::jthread> threads;
    threads.reserve(doors.size());
    for (CVirtualTerminal* door : doors) {
        threads.emplace_back([&work, door] {
            for (int round = 0; round < kRounds; ++round) {
                work(*door, round);
            }
        });
    }
    threads.clear();

    EXPECT_EQ(enrolled, kRounds);
    EXPECT_THAT(site.AccessLog(), SizeIs(2 * kRounds));
    EXPECT_TRUE(Eventually([&] { return doors[0]->UserCount() + doors[1]->UserCount() == kRounds; }));
    const UserCounts cached = site.Services().users.Counts();
    site.Start();
    EXPECT_EQ(site.Services().users.Counts().users, cached.users);
    EXPECT_EQ(site.Services().users.Counts().links, cached.links);
}

TEST(Lookups, DescribeAUserAsTheTerminalIsToKnowHim) {
    CSite site({.settings = Edition(20)});
    site.AddUser({.id = "0001",
                  .password = "123456789",
                  .fingers = {1},
                  .timezone = 5,
                  .links = {{1, {.master = true}}, {2, kLinked}}});
    site.AddUser({.id = "0002", .fingers = {2}, .links = {{1, {.reserved = true}}, {2, kLinked}}});
    site.AddUser({.id = "0003", .validUntil = At(2001, 1, 1), .links = {{1, kLinked}}});
    site.AddUser({.id = "0004", .card = 4, .privilege = kGuestPrivilege, .links = {{1, kLinked}}});
    CVirtualTerminal& door = site.AddTerminal();
    CVirtualTerminal& cardDoor = site.AddTerminal({.node = 2, .hardwareType = kCardTerminal});

    const GKUserProperty master = door.GetUserInfo("0001").value;
    EXPECT_EQ(master.level, TerminalUserLevel::Master);
    EXPECT_EQ(master.password, "123456789");
    EXPECT_EQ(master.timezoneCode, 5);
    EXPECT_EQ(cardDoor.GetUserInfo("0001").value.authType, AuthType::Password);
    EXPECT_EQ(cardDoor.GetUserInfo("0002").result, GKCOMSVR_ERR_INVALID_PARAM);
    EXPECT_EQ(cardDoor.GetUserInfo("0004").result, GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(door.GetUserInfo("0002").result, GKSERVER_ERROR_USEREXPIRED);
    EXPECT_EQ(door.GetUserInfo("0003").result, GKSERVER_ERROR_USEREXPIRED);

    EXPECT_EQ(door.GetUserInfo("0004").result, 1);
    EXPECT_EQ(door.GetUserInfo2("0001").result, 1);
    EXPECT_EQ(door.GetUserInfo2("0004").value.level, TerminalUserLevel::Special);
    EXPECT_EQ(door.CheckUserExist("0003").value, 1);
    EXPECT_EQ(door.CheckUserExist("0009").value, 0);
}

TEST(Lookups, GiveTheUsersOwnMessageForTodayOrElseEverybodys) {
    CManualClock clock;
    CSite site({.clock = &clock});
    site.AddUser({.id = "0002"});
    CVirtualTerminal& door = site.AddTerminal();
    EXPECT_THAT(door.GetCustomMessage("0002").value, IsEmpty());
    for (const auto& [userId, text] : {std::pair("0002", "Yours"), std::pair("", "Everybody's")}) {
        GKDB_CUSTOMMESSAGE message{.userid = GKUserID(userId), .targetdate = clock.LocalNow()};
        message.lines[0].text = text;
        const auto store = message.userid.Empty() ? db::GKDB_UpdateCustomMessage : db::GKDB_RegisterCustomMessage;
        ASSERT_EQ(store(site.Handle(), &message, nullptr, db::kCommit), kOk);
    }

    EXPECT_EQ(door.GetCustomMessage("0002").value.at(0).text, "Yours");
    clock.SetLocal(clock.LocalNow() + 24h);
    EXPECT_EQ(door.GetCustomMessage("0002").value.at(0).text, "Everybody's");
}

}  // namespace
}  // namespace gk::server
