#include <atomic>
#include <system_error>
#include <thread>

#include "platform/tcp.h"
#include "protocol/local_messages.h"
#include "server/access/timezone_store.h"
#include "server/core/service_host.h"
#include "server/core/watchdog_link.h"
#include "tests/server/support.h"

namespace gk::server {
namespace {

using testing::Field;

void Tell(const CSite& site, std::uint32_t id, std::string_view replyTo = {}) {
    ASSERT_TRUE(
        PostLocalMessage(site.Home(), kServerNames.mailbox, {.id = id, .replyTo = FixedText<64>(replyTo)}, kPatience));
}

auto Message(std::uint32_t id) {
    return Field(&LocalMessage::id, id);
}

void ExpectFailedStart(CSite& site, Notice notice) {
    EXPECT_FALSE(site.TryStart());
    EXPECT_EQ(site.WaitForExit(), EXIT_FAILURE);
    EXPECT_THAT(site.Notices(), ElementsAre(Field(&ReportedNotice::notice, notice)));
}

TEST(Lifecycle, TellsTheWatchdogWhetherToStartItAgain) {
    const struct {
        std::function<void(CSite&)> end;
        std::vector<std::uint32_t> farewell;
    } cases[] = {
        {[](CSite& site) { Tell(site, WM_WATCHDOG_STOP); }, {WM_WATCHDOG_SERVER_CLOSED, WM_WATCHDOG_ABORT}},
        {[](CSite& site) { Tell(site, WM_WATCHDOG_ABORT); }, {WM_WATCHDOG_ABORT}},
        {[](CSite& site) { site.Services().host.AbortIfDatabaseLost(GKDBSVR_ERR_CONNECTION_LOST); },
         {WM_WATCHDOG_ABORT}},
        {[](CSite& site) {
             Tell(site, WM_WATCHDOG_UNREGISTER);
             Tell(site, WM_WATCHDOG_STOP);
         },
         {}},
    };
    for (const auto& each : cases) {
        CSite site;
        CListener watchdog(site.Home(), "watchdog");
        Tell(site, WM_WATCHDOG_REGISTER, "watchdog");
        EXPECT_THAT(watchdog.Take(1), ElementsAre(Message(WM_WATCHDOG_ALIVE)));

        each.end(site);
        EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);
        constexpr std::uint32_t kEndMark = 0;
        ASSERT_TRUE(PostLocalMessage(site.Home(), "watchdog", {.id = kEndMark}));
        std::vector<std::uint32_t> heard;
        for (const LocalMessage& message : watchdog.Take(each.farewell.size() + 1)) {
            if (message.id != kEndMark) heard.push_back(message.id);
        }
        EXPECT_EQ(heard, each.farewell);
    }
}

TEST(Lifecycle, BeatsEachSecondForEachTerminal) {
    CManualClock clock;
    CSite site({.clock = &clock});
    site.AddTerminal({.node = 1});
    site.AddTerminal({.node = 2});
    CListener watchdog(site.Home(), "watchdog");
    site.Services().watchdog.Register("watchdog");
    PassSeconds(clock, site, 2);
    EXPECT_THAT(watchdog.Take(4), testing::AllOf(SizeIs(4), testing::Each(Message(WM_WATCHDOG_ALIVE))));
}

TEST(Lifecycle, FallsSilentWhileItsTimersAreStuck) {
    CSite site;
    CListener watchdog(site.Home(), "watchdog");
    std::atomic<bool> isStuck = true;
    site.Services().timers.Post([&isStuck] { EXPECT_TRUE(Eventually([&isStuck] { return !isStuck; })); });

    Tell(site, WM_WATCHDOG_REGISTER, "watchdog");
    std::this_thread::sleep_for(300ms);
    EXPECT_THAT(watchdog.Take(), IsEmpty());
    isStuck = false;
    EXPECT_THAT(watchdog.Take(1), ElementsAre(Message(WM_WATCHDOG_ALIVE)));
}

/// Holds the server at the beginning of its loading.
class CLoadingHold final : public CServerObserver {
public:
    void OnLoadingBegun(const ServerSettings& /*settings*/) override {
        hasBegun = true;
        EXPECT_TRUE(Eventually([this] { return isReleased.load(); }));
    }
    void OnNotice(Notice notice, const std::string& /*detail*/) override { notices.Put(notice); }

    std::atomic<bool> hasBegun = false;
    std::atomic<bool> isReleased = false;
    CInbox<Notice> notices;
};

TEST(Lifecycle, IsWatchedWhileItLoads) {
    // Under the watchdog's own name, which would try again after a start that failed before anybody had registered.
    const std::string_view name = kWatchdogNames.mailbox;
    for (const bool isPortTaken : {false, true}) {
        SCOPED_TRACE(isPortTaken);
        CSite site({.start = false});
        site.AddUser({.id = "0001", .card = 1});
        CListener watchdog(site.Home(), name);
        CLoadingHold hold;
        CGKServerApp app({.home = site.Home(), .clock = SystemClock(), .observer = hold});
        const std::optional<CDescriptor> taken =
            isPortTaken ? std::optional(ListenTcp(site.ConsolePort())) : std::nullopt;
        std::jthread server([&app, isPortTaken] { EXPECT_EQ(app.Run(), isPortTaken ? EXIT_FAILURE : EXIT_SUCCESS); });
        ASSERT_TRUE(Eventually([&hold] { return hold.hasBegun.load(); }));

        Tell(site, WM_WATCHDOG_REGISTER, name);
        EXPECT_THAT(watchdog.Take(1), ElementsAre(Message(WM_WATCHDOG_ALIVE)));
        hold.isReleased = true;
        EXPECT_THAT(watchdog.Take(1), ElementsAre(Message(WM_WATCHDOG_ALIVE))) << "the beat of the first user";

        if (!isPortTaken) {
            app.RequestStop();
            server.join();
            // The last word goes to the watchdog's name, which it may not have registered yet.
            EXPECT_THAT(watchdog.Take(3), ElementsAre(Message(WM_WATCHDOG_SERVER_CLOSED), Message(WM_WATCHDOG_ABORT),
                                                      Message(WM_WATCHDOG_SERVER_CLOSED)));
        } else {
            // Nobody tries again, so the administrator must hear of it.
            EXPECT_THAT(watchdog.Take(1), ElementsAre(Message(WM_WATCHDOG_SERVER_CLOSED)));
            EXPECT_THAT(hold.notices.Take(1), ElementsAre(Notice::PortUnavailable));
        }
    }
}

// Such as a thread that cannot be made. Only a lock that cannot be had is the home's fault.
TEST(Lifecycle, LeavesAFaultOfTheServiceToItsCaller) {
    class CFailingStart final : public CServerObserver {
    public:
        void OnServiceStarted(const Services& /*services*/) override {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        void OnNotice(Notice notice, const std::string& /*detail*/) override { notices.push_back(notice); }

        std::vector<Notice> notices;
    } observer;
    CSite site({.start = false});
    CGKServerApp app({.home = site.Home(), .clock = SystemClock(), .observer = observer});
    EXPECT_THROW(app.Run(), std::system_error);
    EXPECT_THAT(observer.notices, IsEmpty());
}

TEST(Lifecycle, RestartsDuringASearch) {
    CSearchClock clock;
    CSite site({.clock = &clock});
    site.AddUser({.id = "0001", .fingers = {1}, .links = {{1, kLinked}}});
    // A log-in of the first form leaves the server no task for later, whose thread the clock would take for a search.
    CVirtualTerminal& door = site.AddTerminal({.loginForm = LoginForm::First});
    site.Services().host.ScheduleRestart();

    clock.HoldSearches();
    const PendingRequest search = door.BeginAuthentication(AuthRequestKind::Identify, "", FingerTemplate(1));
    ASSERT_TRUE(clock.WaitForSearch());
    clock.manual.Advance(1s);
    EXPECT_EQ(door.AwaitAuthentication(search).result, GKCOMSVR_ERR_CONNECTION_FAIL);
    EXPECT_EQ(site.StartCount(), 1) << "the old service must outlive its search";

    clock.ReleaseSearches();
    ASSERT_TRUE(Eventually([&] { return site.StartCount() == 2; }));
    ASSERT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_EQ(door.PresentFinger(FingerTemplate(1)), Admission("0001"));
}

TEST(Lifecycle, ReportsABadTemplateAndLoadsTheOtherUsers) {
    CSite site({.start = false});
    for (const int number : {1, 2, 3}) {
        site.AddUser({.id = fmt::format("000{}", number),
                      .card = number,
                      .fingers = {static_cast<FingerNumber>(number)},
                      .links = {{1, kLinked}}});
    }
    const GKDB_USERFPINFO damaged = FingerprintRecord("damaged");
    ASSERT_EQ(db::GKDB_UpdateUserFPInfo(site.Handle(), "0002", &damaged, nullptr, db::kCommit), kOk);
    site.Start();

    EXPECT_THAT(site.Notices(), ElementsAre(ReportedNotice{Notice::UserNotLoaded, "0002"}));
    CVirtualTerminal& door = site.AddTerminal();
    EXPECT_EQ(door.PresentFinger(FingerTemplate(3)), Admission("0003"));
    EXPECT_EQ(door.PresentCard(2), Admission("0002"));
    EXPECT_EQ(door.PresentFinger("0002", FingerTemplate(2)), kRefusal);
}

TEST(Lifecycle, DoesNotStartWithoutItsUsersItsPortsOrItsSettings) {
    CSite site({.start = false});
    site.ExecuteSql("ALTER TABLE HVGK_USERINFO RENAME TO away");
    ExpectFailedStart(site, Notice::DatabaseFailed);
    site.ExecuteSql("ALTER TABLE away RENAME TO HVGK_USERINFO");

    for (const std::uint16_t port : {site.TerminalPort(), site.ConsolePort()}) {
        const CDescriptor taken = ListenTcp(port);
        ExpectFailedStart(site, Notice::PortUnavailable);
        EXPECT_EQ(site.Notices().at(0).detail, std::to_string(port) + "\nAnother program listens on it already.");
    }
    EXPECT_TRUE(site.TryStart());

    Edition(3).MergeInto(site.Home());
    ExpectFailedStart(site, Notice::DatabaseFailed);
    CSettings().Set(GK_LINK_KEY, "short").MergeInto(site.Home());
    ExpectFailedStart(site, Notice::SettingsUnreadable);
}

TEST(Lifecycle, UpgradesAFirstDatabaseAndTakesItsTimezonesFromTheFile) {
    GKTimezoneTable2 file;
    file.timezones[0].rows[1].hours = 0xFF;
    file.timezones[1].name = "Kept";
    for (const std::size_t size : {sizeof file, std::size_t{2000}}) {
        CSite site({.start = false});
        site.ExecuteSql("UPDATE HVGK_SYSTEM SET dbtype = 0");
        ReplaceFile(site.Home().File("timezone.dat"), BytesAsText(AsBytes(file).first(size)));
        site.Start();

        GKTimezoneTable2 expected = DefaultTimezoneTable();
        if (size == sizeof file) {
            expected.timezones[0] = file.timezones[0];
            expected.timezones[1].name = "Kept";
        }
        EXPECT_EQ(site.Services().timezones.Timezones(), expected);
        std::int32_t version = 0;
        EXPECT_EQ(db::GKDB_GetDBVersion(site.Handle(), &version, nullptr), kOk);
        EXPECT_EQ(version, kSchemaVersion);
    }
}

}  // namespace
}  // namespace gk::server
