#include <csignal>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/tcp.h"
#include "protocol/local_messages.h"
#include "testkit/base/wait.h"
#include "testkit/console/raw_console.h"
#include "testkit/database/postgres_cluster.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using testing::HasSubstr;

TEST(ServerProgram, ServesWithoutADisplayAndLosesNoAcknowledgedEventWhenKilled) {
    CSite site({.server = SiteServer::Program,
                .options = [](GKDB_SERVEROPTION& options) { options.enctype = 1; },
                .start = false});
    site.AddUser({.id = "0001", .fingers = {1}, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();
    EXPECT_EQ(door.PresentFinger(FingerTemplate(1)).value, "0001");
    EXPECT_EQ(door.UploadAccess("0001", AuthRequestKind::Identify), kOk);

    site.Process().Signal(SIGKILL);
    EXPECT_EQ(site.WaitForExit(), 128 + SIGKILL);
    site.Start();
    EXPECT_EQ(site.AccessLog().size(), 1);
    EXPECT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
    // Each start says where it serves, and nothing else.
    const std::string serves = fmt::format(
        "GKServer serves the home {} with the database {}. Terminals connect to port {}, consoles and monitors to "
        "port {}.\n",
        site.Home().Root().string(), site.Home().File("zozizevori.db").string(), site.TerminalPort(),
        site.ConsolePort());
    EXPECT_EQ(site.Output(), serves);
}

TEST(ServerProgram, RunsOncePerHomeAndStopsOnRequest) {
    CSite site({.server = SiteServer::Program});
    CServerProcess second(site.Home());
    EXPECT_EQ(second.WaitForExit(kPatience), EXIT_FAILURE);
    EXPECT_EQ(second.Output(), "Server is already running now..\n");

    EXPECT_EQ(CServerProcess(site.Home(), {"-stop "}).WaitForExit(kPatience), EXIT_SUCCESS);
    EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);

    CServerProcess withArgument(site.Home(), {"/START"});
    EXPECT_EQ(withArgument.WaitForExit(kPatience), EXIT_FAILURE);
    EXPECT_EQ(withArgument.Output(), "");
}

// A monitor that has stopped reading has megabytes waiting for it when the stop comes; the server ends all the same.
TEST(ServerProgram, StopsInTimeWhileAMonitorHasStoppedReading) {
    constexpr int kUsers = 200;         // A brief list of them is about 850 kB.
    constexpr int kUnreadReplies = 14;  // More than the kernel holds, less than the server queues for a peer.
    constexpr auto kStopTime = std::chrono::seconds(10);
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    std::vector<UserSeed> users;
    for (int index = 0; index < kUsers; ++index) {
        users.push_back({.id = fmt::format("{:04}", 100 + index)});
    }
    site.AddUsers(users);
    site.Start();

    CRawConsole monitor(site.ConsolePort());
    ASSERT_TRUE(monitor.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    ASSERT_EQ(monitor.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
    for (int reply = 0; reply < kUnreadReplies; ++reply) {
        monitor.Begin(CRawConsole::Compose(PVREQ_GET_USER_LIST, GKDB_USERQUERY{.listtype = UserListType::BriefRecords},
                                           0, kUsers));
    }
    CRawConsole other(site.ConsolePort());
    ASSERT_TRUE(other.LogIn(CSite::kManagerId, CSite::kManagerPassword));  // The lists have all been sent by now.

    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(CServerProcess(site.Home(), {"/STOP"}).WaitForExit(kPatience), EXIT_SUCCESS);
    EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kStopTime);
}

TEST(ServerProgram, SaysWhyItCannotStart) {
    CSite site({.server = SiteServer::Program, .start = false});
    {
        const CDescriptor taken = ListenTcp(site.TerminalPort());
        EXPECT_FALSE(site.TryStart());
        EXPECT_EQ(site.WaitForExit(), EXIT_FAILURE);
        EXPECT_THAT(site.Output(), HasSubstr("Failed to open port " + std::to_string(site.TerminalPort()) +
                                             "!\nAnother program listens on it already."));
    }
    CSettings().Set(GK_DB_FILE, "missing.db").MergeInto(site.Home());
    EXPECT_FALSE(site.TryStart());
    EXPECT_EQ(site.WaitForExit(), EXIT_FAILURE);
    EXPECT_THAT(site.Output(), HasSubstr("Server Error: Failed to connect to database!"));
    EXPECT_THAT(site.Output(), HasSubstr("missing.db: the file does not exist"));
    EXPECT_FALSE(std::filesystem::exists(site.Home().File("missing.db")));
}

// A home that does not exist would otherwise get the folder of a lock and then wait for a database that nobody
// creates; one whose lock cannot be made is not a matter of settings.
TEST(ServerProgram, AndItsWatchdogSayWhatIsWrongWithTheHome) {
    const CTempHome parent;
    const Path missing = parent.File("never-set-up");
    for (const ProgramNames& names : {kServerNames, kWatchdogNames}) {
        SCOPED_TRACE(names.file);
        const Path output = parent.File("output.txt");
        CProcess program = CProcess::Start(
            {.program = ProgramFolder() / names.file,
             .environment = {"GK_HOME=" + missing.string(), "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
             .output = output});
        ASSERT_TRUE(program.Wait(kPatience));
        EXPECT_EQ(program.ExitCode(), EXIT_FAILURE);
        EXPECT_THAT(ReadFile(output).value_or(""),
                    HasSubstr(fmt::format("home {} does not exist. GKSetup creates it.", missing.string())));
        EXPECT_FALSE(std::filesystem::exists(missing));
    }

    // A file where the home should be is there all the same, and no GKSetup would make a home of it.
    const Path file = parent.File("a-file");
    std::ofstream(file) << "not a folder";
    const Path fileOutput = parent.File("file-output.txt");
    CProcess onFile = CProcess::Start(
        {.program = ProgramFolder() / kServerNames.file,
         .environment = {"GK_HOME=" + file.string(), "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
         .output = fileOutput});
    ASSERT_TRUE(onFile.Wait(kPatience));
    EXPECT_EQ(onFile.ExitCode(), EXIT_FAILURE);
    EXPECT_THAT(ReadFile(fileOutput).value_or(""), HasSubstr("Server Error: Failed to use the home!"));

    const CTempHome unusable;  // Its lock cannot be made.
    std::ofstream(unusable.File(CHome::kRuntimeFolder)) << "not a folder";
    const Path output = unusable.File("output.txt");
    CProcess server = CProcess::Start({.program = ProgramFolder() / kServerNames.file,
                                       .environment = {unusable.Variable(), "DISPLAY=", "WAYLAND_DISPLAY="},
                                       .output = output});
    ASSERT_TRUE(server.Wait(kPatience));
    EXPECT_EQ(server.ExitCode(), EXIT_FAILURE);
    EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr("Server Error: Failed to use the home!"));

    CProcess stop = CProcess::Start({.program = ProgramFolder() / kServerNames.file,
                                     .arguments = {"/STOP"},
                                     .environment = {"GK_HOME=" + missing.string()}});
    ASSERT_TRUE(stop.Wait(kPatience));
    EXPECT_EQ(stop.ExitCode(), EXIT_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(ServerProgram, EndsWhenAnUploadFindsTheDatabaseServerGone) {
    CPostgresCluster cluster;
    CSite site({.server = SiteServer::Program, .settings = cluster.Settings(DatabaseKind::SqlServer), .start = false});
    site.AddUser({.id = "0001", .card = 1, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();
    const GKTerminalEvent event = door.RecordEvent({.type = TerminalEventType::Access, .userId = GKUserID("0001")});
    EXPECT_EQ(door.SendEvent(event), kOk);
    EXPECT_EQ(door.SendEvent(event), kOk);
    EXPECT_EQ(site.AccessLog().size(), 1);

    cluster.Stop();
    EXPECT_EQ(door.PresentCard(1).value, "0001");
    EXPECT_NE(door.UploadAccess("0001", AuthRequestKind::Card), kOk);
    EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);
}

TEST(ServerProgram, RefusesARemoteDisplay) {
    CSite site({.server = SiteServer::Program, .start = false});
    CProcess server = CProcess::Start({.program = ProgramFolder() / kServerNames.file,
                                       .environment = {site.Home().Variable(), "DISPLAY=localhost:10.0"}});
    EXPECT_TRUE(server.Wait(kPatience));
    server.Signal(SIGTERM);
    EXPECT_EQ(server.ExitCode(), EXIT_FAILURE);
}

}  // namespace
}  // namespace gk::testkit
