#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/storage/connection.h"
#include "platform/mailbox.h"
#include "protocol/local_messages.h"
#include "testkit/console/raw_console.h"
#include "testkit/database/postgres_cluster.h"
#include "testkit/site/running_server.h"

namespace gk::testkit {
namespace {

using Clock = std::chrono::steady_clock;
using testing::HasSubstr;
using testing::Not;

const SiteSetup kWatched{.server = SiteServer::ProgramWithWatchdog, .start = false};

Path DatabaseFile(const CSite& site) {
    return site.Home().File(CSettings::Load(site.Home()).Get(GK_DB_FILE));
}

bool Logs(const CSite& site, std::string_view text) {
    return Eventually([&] { return site.CheckLog().find(text) != std::string::npos; });
}

/// As a service starts it, before any server.
CProcess StartWatchdog() {
    return CProcess::Start({.program = ProgramFolder() / kWatchdogNames.file,
                            .environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}});
}

void ExpectStopToEndBoth(const CSite& site) {
    EXPECT_EQ(CServerProcess(site.Home(), {"/STOP"}).WaitForExit(kPatience), EXIT_SUCCESS);
    EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kServerNames.lock));
    EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kWatchdogNames.lock));
}

void Scribble(const Path& file, std::uintmax_t from, std::uintmax_t to) {
    std::mt19937 random(4711);
    std::string bytes(to - from, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    const CDescriptor descriptor(open(file.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(pwrite(descriptor.Get(), bytes.data(), bytes.size(), static_cast<off_t>(from)), std::ssize(bytes));
}

GKTerminalEvent Access(CVirtualTerminal& door) {
    return door.RecordEvent({.type = TerminalEventType::Access, .userId = GKUserID("0001")});
}

/// Starts the watched server with one user, whose access at the one door the database has taken.
CVirtualTerminal& StartWithADoor(CSite& site) {
    site.AddUser({.id = "0001", .card = 1, .links = {{1, kLinked}}});
    site.Start();
    EXPECT_TRUE(Eventually([&] { return MailboxExists(site.Home(), kWatchdogNames.mailbox); }));
    CVirtualTerminal& door = site.AddTerminal();
    EXPECT_EQ(door.SendEvent(Access(door)), kOk);
    return door;
}

enum class Fault { Deleted, Replaced };

TEST(LostDatabase, StopsAcknowledgingAndEndsOnceItsFileIsDeletedOrReplaced) {
    for (const Fault fault : {Fault::Deleted, Fault::Replaced}) {
        SCOPED_TRACE(static_cast<int>(fault));
        CSite site(kWatched);
        CVirtualTerminal& door = StartWithADoor(site);
        ASSERT_FALSE(HasFailure());

        const Path database = DatabaseFile(site);
        const Path copy = site.Home().File("copy.db");
        ASSERT_EQ(db::GKDB_BackupDatabase(site.Handle(), copy.c_str(), nullptr), kOk);
        const auto struck = Clock::now();
        const GKTerminalEvent refused = Access(door);
        switch (fault) {
            case Fault::Deleted: std::filesystem::remove(database); break;  // An idle server finds it out by itself.
            case Fault::Replaced:
                std::filesystem::rename(copy, database);
                EXPECT_NE(door.SendEvent(refused), kOk);
                break;
        }
        EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);
        EXPECT_LT(Clock::now() - struck, std::chrono::seconds(3));
        const std::string why = "has been deleted or replaced";
        EXPECT_THAT(site.Output(), HasSubstr("Server Error: Lost the database, so the server ends!"));
        EXPECT_THAT(site.Output(), HasSubstr(database.string() + " " + why));
        EXPECT_TRUE(Logs(site, "GKServer: Server Error: Lost the database"));
        EXPECT_TRUE(Logs(site, why));

        if (fault == Fault::Replaced) {
            // The watchdog brings it back on the file that stands there now, which then takes what was refused.
            ASSERT_TRUE(ComesUp(site)) << site.CheckLog();
            ASSERT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
            EXPECT_EQ(door.SendEvent(refused), kOk);
            EXPECT_EQ(StoredEvents(database).count({1, refused.index}), 1);
        } else {
            // Each start that the watchdog tries says in its log why it fails.
            EXPECT_TRUE(Logs(site, "the file does not exist"));
        }
        ExpectStopToEndBoth(site);
    }
}

TEST(LostDatabase, EndsOnceSQLiteFindsItsFileDamagedAndEachStartRefusesTheFile) {
    CSite site(kWatched);
    CVirtualTerminal& door = StartWithADoor(site);
    ASSERT_FALSE(HasFailure());

    // Once the pages stand in the file itself, the server has to read them from there.
    const Path database = DatabaseFile(site);
    db::CConnection(db::DataSource{.name = database.string()}, {.autoCommit = true})
        .Query({"PRAGMA wal_checkpoint(TRUNCATE)"});
    Scribble(database, 4096, std::filesystem::file_size(database));
    EXPECT_NE(door.SendEvent(Access(door)), kOk);
    EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);
    EXPECT_THAT(site.Output(), HasSubstr(fmt::format("The database file {} is damaged", database.string())));
    EXPECT_TRUE(Logs(site, "GKServer: Server Error: Lost the database"));
    EXPECT_TRUE(Logs(site, "GKServer: Server Error: Failed to connect to database!"));
    EXPECT_TRUE(Logs(site, "Backup and restore"));
    ExpectStopToEndBoth(site);
}

TEST(LostDatabase, RefusesToStartOnADamagedFileAndSaysHowToRestoreIt) {
    constexpr std::uintmax_t kPage = 4096;
    for (const auto& [from, to] : {std::pair<std::uintmax_t, std::uintmax_t>{0, 100}, {kPage, 0}}) {
        SCOPED_TRACE(from);
        CSite site({.server = SiteServer::Program, .start = false});
        const Path database = DatabaseFile(site);
        Scribble(database, from, to ? to : std::filesystem::file_size(database));

        EXPECT_FALSE(site.TryStart());
        EXPECT_EQ(site.WaitForExit(), EXIT_FAILURE);
        EXPECT_THAT(site.Output(), HasSubstr(fmt::format("The database file {} is damaged", database.string())));
        EXPECT_THAT(site.Output(), HasSubstr("README.md's \"Backup and restore\""));
    }
}

/// Root writes any file, whatever its mode. Without that right, so do the programs that the test starts.
bool WritesOnlyWhatItMay(std::string& whyNot) {
    if (geteuid() != 0 || prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) == 0) return true;
    whyNot = "the test runs as root and may not give up its right to write any file";
    return false;
}

TEST(LostDatabase, AStartOnAFileThatItMayNotWriteNamesItAndLeavesNothingBehind) {
    std::string whyNot;
    if (!WritesOnlyWhatItMay(whyNot)) GTEST_SKIP() << whyNot;
    for (const std::string suffix : {"", "-shm"}) {
        SCOPED_TRACE(suffix);
        CSite site(kWatched);
        site.Database().Close();  // The last connection takes the journals along.
        const Path database = DatabaseFile(site);
        const Path file = database.string() + suffix;
        if (!suffix.empty()) std::ofstream(file).put('\0');  // As a failed start of an older server left it.
        chmod(file.c_str(), 0400);

        CProcess watchdog = StartWatchdog();
        EXPECT_TRUE(Logs(site, file.string() + " cannot be written: Permission denied"));
        EXPECT_TRUE(Logs(site, "Restart GKServer"));
        for (const std::string journal : {"-wal", "-shm"}) {
            EXPECT_EQ(std::filesystem::exists(database.string() + journal), journal == suffix) << journal;
        }

        chmod(file.c_str(), 0600);
        EXPECT_TRUE(ComesUp(site));
        ExpectStopToEndBoth(site);
        EXPECT_TRUE(watchdog.Wait(kPatience));
    }
}

TEST(LostDatabase, AFrozenDatabaseServerKeepsNoConsoleWaitingAndNoServerFromEnding) {
    constexpr auto kConsoleTimeout = std::chrono::seconds(12);
    constexpr auto kEndPatience = std::chrono::seconds(5);
    CPostgresCluster cluster;
    // The server finds the stall on a thread of its own, so it ends alike without a watchdog.
    for (const SiteServer server : {SiteServer::ProgramWithWatchdog, SiteServer::Program}) {
        SCOPED_TRACE(static_cast<int>(server));
        const bool isWatched = server == SiteServer::ProgramWithWatchdog;
        CSite site({.server = server, .settings = cluster.Settings(DatabaseKind::SqlServer), .start = false});
        site.AddManager();
        site.Start();
        if (isWatched) {
            ASSERT_TRUE(Eventually([&] { return MailboxExists(site.Home(), kWatchdogNames.mailbox); }));
        }
        CRawConsole console(site.ConsolePort());
        ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));

        std::unique_ptr<CPostgresCluster, decltype([](CPostgresCluster* frozen) { frozen->Freeze(false); })> thaw(
            &cluster);
        cluster.Freeze(true);
        const auto frozen = Clock::now();
        // The reply says that the database is lost, and comes before the console would give up.
        EXPECT_EQ(console.Ask(PVREQ_GET_USER_INFO, std::string(CSite::kManagerId)).result, GKDBSVR_ERR_CONNECTION_LOST);
        const auto answered = Clock::now();
        EXPECT_LT(answered - frozen, kConsoleTimeout);
        EXPECT_EQ(site.WaitForExit(), EXIT_SUCCESS);
        EXPECT_LT(Clock::now() - answered, kEndPatience);
        if (!isWatched) {
            EXPECT_THAT(site.Output(), HasSubstr("Server Error: Lost the database, so the server ends!"));
            EXPECT_THAT(site.Output(), HasSubstr("The database has not answered for"));
            continue;
        }

        // The watchdog waits for the database, and says so.
        EXPECT_TRUE(Logs(site, "Waiting for the database"));
        thaw.reset();
        EXPECT_TRUE(ComesUp(site));
        ExpectStopToEndBoth(site);
    }
}

TEST(LostDatabase, AStartThatHangsInAFrozenDatabaseServerFails) {
    // The stuck call may also come back after the server has given up on it, before it has ended.
    for (const std::optional<Duration> thawAfter : {std::optional<Duration>{}, {std::chrono::milliseconds(9'300)}}) {
        SCOPED_TRACE(thawAfter.has_value());
        CPostgresCluster cluster;
        CSite site(
            {.server = SiteServer::Program, .settings = cluster.Settings(DatabaseKind::SqlServer), .start = false});
        std::unique_ptr<CPostgresCluster, decltype([](CPostgresCluster* frozen) { frozen->Freeze(false); })> thaw(
            &cluster);
        cluster.Freeze(true);
        const auto frozen = Clock::now();
        std::jthread thawer([&] {
            if (!thawAfter) return;
            std::this_thread::sleep_for(*thawAfter);
            cluster.Freeze(false);
        });
        EXPECT_FALSE(site.TryStart());
        EXPECT_EQ(site.WaitForExit(), EXIT_FAILURE);
        EXPECT_LT(Clock::now() - frozen, std::chrono::seconds(14));
        EXPECT_THAT(site.Output(), HasSubstr("The database has not answered for"));
    }
}

TEST(LostDatabase, AnUploadWaitsForAnotherProcesssLockOnTheFileAndIsAcknowledged) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0001", .card = 1, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();
    {
        // Longer than the server gives a database that does not answer, shorter than SQLite waits for a lock.
        db::CConnection holder(db::DataSource{.name = DatabaseFile(site).string()});
        holder.BeginWriting();
        std::future<ResultCode> upload = std::async(std::launch::async, [&] { return door.SendEvent(Access(door)); });
        EXPECT_EQ(upload.wait_for(std::chrono::seconds(9)), std::future_status::timeout);
        holder.RollBack();
        EXPECT_EQ(upload.get(), kOk);
    }
    EXPECT_EQ(door.SendEvent(Access(door)), kOk);
    EXPECT_THAT(site.Output(), Not(HasSubstr("Lost the database")));
}

TEST(LostDatabase, AStopWhileTheDatabaseIsFrozenEndsInTime) {
    CPostgresCluster cluster;
    CSite site({.server = SiteServer::Program, .settings = cluster.Settings(DatabaseKind::SqlServer), .start = false});
    site.AddManager();
    site.Start();
    CRawConsole console(site.ConsolePort());
    ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    std::unique_ptr<CPostgresCluster, decltype([](CPostgresCluster* frozen) { frozen->Freeze(false); })> thaw(&cluster);
    cluster.Freeze(true);
    const auto frozen = Clock::now();
    console.Begin(CRawConsole::Compose(PVREQ_GET_USER_INFO, std::string(CSite::kManagerId)));
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // The stop is told that the server has ended, and it has.
    EXPECT_EQ(CServerProcess(site.Home(), {"/STOP"}).WaitForExit(kPatience), EXIT_SUCCESS);
    EXPECT_LT(Clock::now() - frozen, std::chrono::seconds(13));
    EXPECT_FALSE(CInstanceLock::Holder(site.Home(), kServerNames.lock));
    EXPECT_TRUE(site.WaitForExit().has_value());
}

}  // namespace
}  // namespace gk::testkit
