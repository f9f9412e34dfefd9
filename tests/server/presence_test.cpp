#include <algorithm>
#include <iterator>

#include "protocol/node_flags.h"
#include "server/terminal_port/ping_worker.h"
#include "server/users/user_cache.h"
#include "server/users/user_distribution.h"
#include "server/users/user_list_check.h"
#include "tests/server/support.h"

namespace gk::server {
namespace {

constexpr HardwareAddress kOtherAddress = {9, 9, 9, 9, 9, 9};

std::vector<SystemAction> LoggedActions(const CSite& site) {
    std::vector<SystemAction> actions;
    for (const GKDB_SYSLOGLISTROW& row : site.SystemLog()) {
        actions.push_back(row.logaction);
    }
    return actions;
}

TEST(Presence, JudgesALogInInEachForm) {
    CManualClock clock;
    CSite site({.clock = &clock});
    site.AddUser({.id = "0001", .links = {{9, kSaved}}});
    const struct {
        TerminalSetup terminal;
        NodeStatus status;
        std::uint32_t flags = 0;
    } cases[] = {
        {{.node = 1, .loginForm = LoginForm::First}, NodeStatus::Normal},
        {{.node = 2, .loginForm = LoginForm::Third, .firmwareVersion = 3010}, NodeStatus::Normal},
        {{.node = 3, .loginForm = LoginForm::First, .firmwareVersion = 3010}, NodeStatus::FirmwareDiffers, 0x800},
        {{.node = 4, .firmwareVersion = 2499}, NodeStatus::FirmwareDiffers, 0x800},
        {{.node = 5, .userIdLength = 5, .hardwareAddress = kOtherAddress}, NodeStatus::HardwareAddressDiffers},
        {{.node = 6, .userIdLength = 5, .fingerCount = 1}, NodeStatus::UserIdLengthDiffers},
        {{.node = 7, .fingerCount = 1}, NodeStatus::FingerCountDiffers},
        {{.node = 8, .hardwareType = 261, .fingerCount = 1}, NodeStatus::Normal},
        {{.node = 9}, NodeStatus::UserCountDiffers, 0x100},
    };
    CLiveEvents live(site);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.terminal.node);
        site.RegisterTerminal({.node = each.terminal.node});
        CVirtualTerminal terminal(each.terminal);
        const NodeStatus told = each.status == NodeStatus::FirmwareDiffers ? NodeStatus::Normal : each.status;
        EXPECT_EQ(terminal.LogIn(site.TerminalPort()), told);
        EXPECT_EQ(terminal.State().time.ToDate(), clock.LocalNow());
        terminal.Disconnect();

        const auto events = live.Take(2);
        ASSERT_THAT(events, SizeIs(2));
        EXPECT_EQ(events[0].nodeid, each.terminal.node);
        EXPECT_EQ(events[0].userid, std::to_string(each.terminal.firmwareVersion));
        EXPECT_EQ(events[0].resultOrFunctionKey, static_cast<int>(each.status));
        EXPECT_EQ(events[0].logindex, each.flags);
        EXPECT_EQ(events[1].resultOrFunctionKey, static_cast<int>(NodeStatus::NotConnected));
    }
}

TEST(Presence, ServesNeitherAnImpostorNorAnUnregisteredTerminal) {
    CSite site;
    site.AddUser({.id = "0001", .password = "secret", .card = 1, .links = {{1, kLinked}}});
    const struct {
        TerminalSetup terminal;
        NodeStatus told;
    } cases[] = {
        {{.node = 1, .hardwareAddress = kOtherAddress}, NodeStatus::HardwareAddressDiffers},
        {{.node = 1, .hardwareAddress = kOtherAddress}, NodeStatus::HardwareAddressDiffers},  // The same again.
        {{.node = 1, .firmwareVersion = 1000, .hardwareAddress = kOtherAddress}, NodeStatus::Normal},
        {{.node = 2}, NodeStatus::NotRegistered},
    };
    for (const auto& each : cases) {
        CVirtualTerminal stranger(each.terminal);
        ASSERT_EQ(stranger.LogIn(site.TerminalPort()), each.told);
        EXPECT_TRUE(stranger.ReportStatus());

        const GKUserProperty newcomer{.userId = GKUserID("0002"), .authType = AuthType::Card, .cardNumber = 2};
        for (const ResultCode result :
             {stranger.PresentCard(1).result, stranger.GetUserInfo("0001").result,
              stranger.CheckUserExist("0001").result, stranger.CheckApb("0001").result, stranger.Enrol(newcomer),
              stranger.Enrol(newcomer, {}, Enrolment::Replace), stranger.UploadAccess("0001", AuthRequestKind::Card)}) {
            EXPECT_EQ(result, GKSERVER_ERROR_INVALID_NODE_STATUS);
        }
        const auto user = site.Services().users.Find("0001").value();
        EXPECT_NE(site.Services().distribution.Store({site.Database()}, stranger.Node(), user), kOk);
        EXPECT_THAT(stranger.Commands(TerminalCommand::RegisterUser), IsEmpty());
        stranger.Disconnect();
    }
    EXPECT_THAT(site.AccessLog(), IsEmpty());
    EXPECT_EQ(site.Services().terminals.Get(2).status, NodeStatus::None);

    CVirtualTerminal genuine;
    EXPECT_EQ(genuine.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_EQ(genuine.PresentCard(1), Admission("0001"));
    EXPECT_EQ(site.Services().terminals.Get(1).flags, kNodeFlagSyncPending);
}

TEST(Presence, PushesAStatusReportOnlyWhenItChangesAFlag) {
    CSite site;
    site.AddUser({.id = "0001", .links = {{1, kSaved}}});
    CVirtualTerminal& door = site.AddTerminal();
    CLiveEvents live(site);
    const auto flagsPushedAfter = [&](const std::function<void(TerminalState&)>& change) {
        door.Edit(change);
        EXPECT_TRUE(door.ReportStatus());
        std::vector<std::uint32_t> flags;
        for (const LiveEventRecord& event : live.Take()) {
            flags.push_back(event.logindex);
        }
        return flags;
    };

    EXPECT_THAT(flagsPushedAfter([](TerminalState&) {}), IsEmpty());
    EXPECT_THAT(flagsPushedAfter([](TerminalState& state) { state.users.clear(); }), ElementsAre(0x100));
    EXPECT_EQ(site.Services().terminals.Get(1).status, NodeStatus::Normal);
    EXPECT_THAT(flagsPushedAfter([](TerminalState& state) { state.doorOpen = true; }), ElementsAre(0x101));
    EXPECT_EQ(site.Services().terminals.Get(1).status, NodeStatus::UserCountDiffers);
    EXPECT_THAT(flagsPushedAfter([](TerminalState& state) {
                    state.users["0001"];
                    state.timezones.version = 5;
                }),
                ElementsAre(0x401));
    EXPECT_EQ(site.Services().terminals.Get(1).status, NodeStatus::Normal);
}

// As many users on the terminal as the server stores there, but one in the place of another: the list read after the
// log-in finds it, the status reports cannot talk it away, and only a comparison that finds them alike ends it.
TEST(Presence, HoldsATerminalThatHoldsOtherUsersOutOfStepUntilItsUsersAreAlike) {
    CManualClock clock;
    CSite site({.clock = &clock});
    site.AddUser({.id = "0021", .links = {{1, kSaved}}});
    site.AddUser({.id = "0022", .links = {{1, kSaved}}});
    CVirtualTerminal& door = site.AddTerminal();
    const auto state = [&] { return site.Services().terminals.Get(1); };
    const auto listReads = [&] { return door.Commands(TerminalCommand::GetUserList).size(); };
    PassSeconds(clock, site, 1);
    ASSERT_TRUE(Eventually([&] { return listReads() == 1; }));
    EXPECT_EQ(state().status, NodeStatus::Normal);
    EXPECT_EQ(state().flags, 0u);

    door.Edit([](TerminalState& held) {
        held.users.erase("0022");
        held.users["0023"].property.userId = GKUserID("0023");
    });
    door.Disconnect();
    CLiveEvents live(site);
    ASSERT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
    PassSeconds(clock, site, 1);
    ASSERT_TRUE(Eventually([&] { return state().status == NodeStatus::UserCountDiffers; }));
    EXPECT_EQ(state().flags, kNodeFlagUserCountDiffers);
    EXPECT_EQ(listReads(), 2u);
    std::vector<LiveEventRecord> events;
    const auto pushed = [&](NodeStatus status, std::uint32_t flags) {
        return Eventually([&] {
            std::ranges::copy(live.Take(), std::back_inserter(events));
            return std::ranges::any_of(events, [&](const LiveEventRecord& event) {
                return event.resultOrFunctionKey == static_cast<int>(status) &&
                       static_cast<std::uint32_t>(event.logindex) == flags;
            });
        });
    };
    EXPECT_TRUE(pushed(NodeStatus::UserCountDiffers, kNodeFlagUserCountDiffers));

    for (int report = 0; report < 2; ++report) {
        EXPECT_TRUE(door.ReportStatus());
        EXPECT_EQ(state().status, NodeStatus::UserCountDiffers);
        EXPECT_EQ(state().flags, kNodeFlagUserCountDiffers);
    }
    // A comparison that cannot decide, here because the counts differ, leaves it as it stands.
    door.Edit([](TerminalState& held) { held.users["0022"].property.userId = GKUserID("0022"); });
    EXPECT_EQ(site.Services().userListCheck.Compare(1), std::nullopt);
    EXPECT_TRUE(state().userListDiffers);

    door.Edit([](TerminalState& held) { held.users.erase("0023"); });
    site.Services().userListCheck.Recheck(1);
    PassSeconds(clock, site, 1);
    ASSERT_TRUE(Eventually([&] { return state().status == NodeStatus::Normal; }));
    EXPECT_EQ(state().flags, 0u);
    EXPECT_FALSE(state().userListDiffers);
    EXPECT_TRUE(pushed(NodeStatus::Normal, 0));
}

TEST(Presence, DropsATerminalAfterThreeTimeOutsOfSilence) {
    CManualClock clock;
    CSite site({.clock = &clock});
    CVirtualTerminal& silent = site.AddTerminal({.node = 1, .networkTimeout = 10});
    CVirtualTerminal& talking = site.AddTerminal({.node = 2, .networkTimeout = 10});

    PassSeconds(clock, site, 30);
    EXPECT_THAT(site.Services().terminals.Connected(), ElementsAre(1, 2));
    EXPECT_EQ(talking.PresentCard(1), kRefusal);
    PassSeconds(clock, site, 1);
    EXPECT_THAT(site.Services().terminals.Connected(), ElementsAre(2));
    EXPECT_TRUE(Eventually([&] { return !silent.IsConnected(); }));
}

TEST(Presence, SaysNothingOfATerminalThatIsBackWithinItsGracePeriod) {
    using enum SystemAction;
    CManualClock clock;
    CSite site({.clock = &clock, .settings = Edition(6)});
    CVirtualTerminal& door = site.AddTerminal();

    door.Disconnect();
    PassSeconds(clock, site, 22);
    ASSERT_TRUE(door.LogIn(site.TerminalPort()));
    door.Disconnect();
    PassSeconds(clock, site, 22);
    EXPECT_THAT(LoggedActions(site), ElementsAre(TerminalConnected));

    PassSeconds(clock, site, 1);
    EXPECT_EQ(site.Services().terminals.Get(1).status, NodeStatus::NotConnected);
    ASSERT_TRUE(door.LogIn(site.TerminalPort()));
    site.Services().terminals.Update(1, [](NodeState& state) { state.disconnectRequested = true; });
    door.Disconnect();
    EXPECT_THAT(LoggedActions(site),
                ElementsAre(TerminalConnected, TerminalDisconnected, TerminalConnected, TerminalDisconnected));
}

TEST(PingWorker, ProbesEveryFiveSecondsUntilTheLastRequestOfAProbeIsAnswered) {
    constexpr int kNever = 99;
    for (const auto& [answered, expectedRequests] : {std::pair(3, 3), std::pair(2, 18), std::pair(kNever, 18)}) {
        // A clock on which every wait is over at once.
        struct : CClock {
            TimePoint Now() const override { return now; }
            OleDate LocalNow() const override { return {}; }
            Duration BlockingTime(TimePoint deadline) const override {
                now = deadline;
                return {};
            }
            mutable TimePoint now;
        } clock;

        std::vector<Duration> sentAt;
        CIcmpPinger pinger(clock, [&, answered = answered](const auto&, const EchoRequest& request, auto&&...) {
            sentAt.emplace_back(clock.TickCount());
            EXPECT_EQ(request.sequence, sentAt.size());
            EXPECT_THAT(BuildEchoPacket(request), SizeIs(45));
            return EchoResult{request.sequence == answered ? EchoOutcome::Answered : EchoOutcome::NoAnswer};
        });
        StartPingWorker(clock, pinger, "192.0.2.1").join();

        ASSERT_THAT(sentAt, SizeIs(expectedRequests));
        EXPECT_EQ(sentAt.back(), expectedRequests == 3 ? 2s : 27s);
    }
}

}  // namespace
}  // namespace gk::server
