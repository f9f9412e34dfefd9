#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "platform/mailbox.h"
#include "platform/tcp.h"
#include "protocol/local_messages.h"
#include "testkit/base/wait.h"
#include "testkit/database/postgres_cluster.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using testing::HasSubstr;
using testing::Not;

const SiteSetup kWatched{.server = SiteServer::ProgramWithWatchdog, .start = false};

CProcess Running(const CSite& site, const ProgramNames& program) {
    EXPECT_TRUE(Eventually([&] { return MailboxExists(site.Home(), program.mailbox); })) << program.file;
    return CProcess::Open(CInstanceLock::Holder(site.Home(), program.lock).value()).value();
}

/// The console port is the last to open.
bool ComesUp(const CSite& site) {
    return Eventually([&] { return static_cast<bool>(ConnectTcp("127.0.0.1", site.ConsolePort(), kPatience)); });
}

bool Logs(const CSite& site, std::string_view text) {
    return Eventually([&] { return site.CheckLog().find(text) != std::string::npos; });
}

/// Gives the server's exit status, if it is the test's own child.
std::optional<int> ExpectStopToEndBoth(const CSite& site) {
    CProcess server = Running(site, kServerNames);
    CProcess watchdog = Running(site, kWatchdogNames);
    EXPECT_EQ(CServerProcess(site.Home(), {"/STOP"}).WaitForExit(kPatience), EXIT_SUCCESS);

    // A start that follows at once finds neither, and so gets a watchdog of its own.
    EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kServerNames.lock));
    EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kWatchdogNames.lock));
    EXPECT_TRUE(server.Wait(kPatience));
    EXPECT_TRUE(watchdog.Wait(kPatience));
    return server.ExitCode();
}

TEST(WatchdogProgram, BringsAKilledServerBackToItsTerminals) {
    CSite site(kWatched);
    site.AddUser({.id = "0001", .card = 4711, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();

    site.Process().Signal(SIGKILL);
    site.WaitForExit();
    ASSERT_TRUE(ComesUp(site));
    EXPECT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_EQ(door.PresentCard(4711).value, "0001");

    ExpectStopToEndBoth(site);
    EXPECT_THAT(site.CheckLog(), testing::ContainsRegex("Start GKSvrChk.*Restart GKServer.*makes  GKSvrChk close"));
}

TEST(WatchdogProgram, ReportsAStopThatAFrozenServerDoesNotFollow) {
    CSite site(kWatched);
    site.Start();
    CProcess watchdog = Running(site, kWatchdogNames);
    site.Process().Signal(SIGSTOP);
    EXPECT_EQ(CServerProcess(site.Home(), {"/STOP"}).WaitForExit(kPatience), EXIT_FAILURE);
    EXPECT_TRUE(watchdog.IsRunning());

    // The request waits in its mailbox.
    site.Process().Signal(SIGCONT);
    EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);
    EXPECT_TRUE(watchdog.Wait(kPatience));
    EXPECT_THAT(site.CheckLog(), Not(HasSubstr("Restart")));
}

TEST(WatchdogProgram, HearsOutAServerThatEndedWhileTheWatchdogWasHeldUp) {
    CSite site(kWatched);
    site.Start();
    CProcess watchdog = Running(site, kWatchdogNames);
    watchdog.Signal(SIGSTOP);
    const TimePoint heldUp = SystemClock().Now();
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);

    // It checks every 2 seconds, so a check is due when it goes on: it finds the server gone before it has read the
    // farewell that waits in its mailbox.
    std::this_thread::sleep_until(heldUp + std::chrono::seconds(2));
    watchdog.Signal(SIGCONT);
    EXPECT_TRUE(watchdog.Wait(kPatience));
    EXPECT_THAT(site.CheckLog(), Not(HasSubstr("Restart")));
    EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kServerNames.lock));
}

TEST(WatchdogProgram, DoesNotUndoAStopThatComesBeforeItHasRegistered) {
    CSite site(kWatched);
    site.Start();
    CProcess watchdog = Running(site, kWatchdogNames);
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
    EXPECT_TRUE(watchdog.Wait(kPatience));
    EXPECT_THAT(site.CheckLog(), Not(HasSubstr("Restart")));
}

TEST(WatchdogProgram, RunsOnceAndEndsOnAStopWhileTheServerIsDown) {
    CSite site(kWatched);
    CSettings().Set(GK_DB_FILE, "missing.db").MergeInto(site.Home());
    // A start by hand that fails leaves nothing behind.
    EXPECT_FALSE(site.TryStart());
    EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kWatchdogNames.lock));

    // Started first, as a service starts it, the watchdog tries again and again.
    const auto startWatchdog = [] {
        return CProcess::Start({.program = ProgramFolder() / kWatchdogNames.file,
                                .environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}});
    };
    CProcess first = startWatchdog();
    CProcess watchdog = Running(site, kWatchdogNames);
    EXPECT_TRUE(Logs(site, "Restart GKServer"));

    const Path output = site.Home().File("second.txt");
    CProcess second = CProcess::Start({.program = ProgramFolder() / kWatchdogNames.file,
                                       .environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
                                       .output = output});
    EXPECT_TRUE(second.Wait(kPatience));
    EXPECT_EQ(second.ExitCode(), EXIT_FAILURE);
    EXPECT_THAT(ReadFile(output).value_or(""),
                HasSubstr("it runs already for the home " + site.Home().Root().string()));
    EXPECT_TRUE(watchdog.IsRunning());

    EXPECT_EQ(CServerProcess(site.Home(), {"/STOP"}).WaitForExit(kPatience), EXIT_SUCCESS);
    EXPECT_TRUE(watchdog.Wait(kPatience));
}

TEST(WatchdogProgram, TakesTheServerDownAndUpWithItsDatabase) {
    CPostgresCluster cluster;
    CSite site({.server = SiteServer::ProgramWithWatchdog, .settings = cluster.Settings(DatabaseKind::SqlServer)});
    cluster.Stop();
    EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);

    // A start without the database leaves the same watchdog waiting.
    CProcess watchdog = Running(site, kWatchdogNames);
    EXPECT_FALSE(site.TryStart());
    EXPECT_THAT(site.CheckLog(), Not(HasSubstr("Restart")));
    // Its log says why the start failed, and that it waits.
    EXPECT_TRUE(Logs(site, "GKServer: Server Error: Failed to connect to database!"));
    EXPECT_TRUE(Logs(site, "Waiting for the database before GKServer starts again"));

    cluster.Start();
    EXPECT_TRUE(ComesUp(site));
    EXPECT_TRUE(Logs(site, "Restart GKServer"));
    EXPECT_TRUE(watchdog.IsRunning());
    ExpectStopToEndBoth(site);
}

TEST(WatchdogProgram, ExplainsItselfInsteadOfWatching) {
    CSite site(kWatched);
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"--bogus"}, {"/STOP"}}) {
        SCOPED_TRACE(arguments.front());
        const Path output = site.Home().File("output.txt");
        CProcess program = CProcess::Start({.program = ProgramFolder() / kWatchdogNames.file,
                                            .arguments = arguments,
                                            .environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
                                            .output = output});
        ASSERT_TRUE(program.Wait(kPatience));
        EXPECT_EQ(program.ExitCode(), arguments.front() == "--help" ? EXIT_SUCCESS : 2);
        EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr("Usage: GKSvrChk"));
        EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr("catalogues lie in " + DataFolder().string() + "."));
        EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kServerNames.lock));
    }
}

TEST(WatchdogProgram, AndTheServerRunWithWindowsOrWithADeadDisplay) {
    for (const std::string platform : {"offscreen", ""}) {
        SCOPED_TRACE(platform);
        CSite site(kWatched);
        CProcess::Start(
            {.program = ProgramFolder() / kServerNames.file,
             .environment = {"DISPLAY=:4711", "WAYLAND_DISPLAY=", "XRDP_SESSION=", "QT_QPA_PLATFORM=" + platform},
             .output = site.Home().File("output.txt")});
        EXPECT_TRUE(ComesUp(site));
        EXPECT_EQ(ExpectStopToEndBoth(site), EXIT_SUCCESS);
    }
}

}  // namespace
}  // namespace gk::testkit
