#include <filesystem>

#include "server/backup.h"
#include "server/core/operation_gates.h"
#include "server/core/options.h"
#include "server/users/link_validity.h"
#include "server/users/user_cache.h"
#include "tests/server/support.h"

namespace gk::server {
namespace {

constexpr TerminalLink kReservedSaved{.reserved = true, .saved = true};

std::optional<TerminalLink> LinkOf(const CSite& site, std::string_view userId, NodeId node) {
    return site.Services().users.Find(userId).value().links.Find(node);
}

TEST(DailyWork, ActivatesAndRemovesLinksWhenTheDayBegins) {
    CManualClock clock(At(2026, 1, 14, 23, 59, 30));
    CSite site({.clock = &clock});
    const OleDate midnight = At(2026, 1, 15);
    site.AddUser({.id = "GONE", .validUntil = midnight, .links = {{1, kSaved}, {2, kSaved}, {3, kLinked}}});
    site.AddUser({.id = "PAST", .validUntil = midnight, .links = {{1, kReservedSaved}}});
    site.AddUser({.id = "SOON", .validFrom = midnight + 24h, .links = {{1, kReservedSaved}}});
    site.AddUser({.id = "ZNEW",
                  .fingers = {1, 2},
                  .validFrom = midnight,
                  .links = {{1, kReservedSaved}, {2, {.reserved = true}}, {3, kReservedSaved}}});
    CVirtualTerminal& door = site.AddTerminal();

    clock.Advance(1min);
    ASSERT_TRUE(Eventually([&] { return site.IsPending(3, "ZNEW"); }));
    EXPECT_EQ(door.UserCount(), 1);
    EXPECT_EQ(door.User("ZNEW").value().templates, DownloadBlockOf(EnrolledFingers({1, 2})));
    EXPECT_TRUE(site.IsPending(2, "GONE"));
    EXPECT_FALSE(site.IsPending(1, "ZNEW") || site.IsPending(2, "ZNEW") || site.IsPending(3, "GONE"));

    for (const char* view : {"the cache", "the database"}) {
        SCOPED_TRACE(view);
        EXPECT_THAT(site.Services().users.Find("GONE").value().links.Nodes(), IsEmpty());
        EXPECT_EQ(LinkOf(site, "PAST", 1), kReservedSaved);
        EXPECT_EQ(LinkOf(site, "SOON", 1), kReservedSaved);
        EXPECT_EQ(LinkOf(site, "ZNEW", 2), kLinked);
        EXPECT_EQ(site.Services().users.CountsOf(1).saved, 3);
        EXPECT_EQ(site.Services().users.CountsOf(1).expected, 1);
        site.Start();
    }
}

TEST(DailyWork, LeavesALinkReservedWhileItCannotRunOrWrite) {
    CSite site;
    site.AddUser({.id = "0001", .links = {{1, kReservedSaved}}});
    const Services& services = site.Services();

    ASSERT_EQ(services.gates.JoinDeletionRun(1000), kOk);
    EXPECT_FALSE(services.validity.SyncPendingNodeUsers({}));
    services.gates.EndDeletionRun();
    EXPECT_TRUE(services.validity.SyncNodeUsers("0001")) << "its terminal is offline";
    RefuseWrites(site, "UPDATE", "HVGK_TERMINALUSER");
    EXPECT_FALSE(services.validity.SyncPendingNodeUsers({}));
    EXPECT_EQ(LinkOf(site, "0001", 1), kReservedSaved);

    AllowWrites(site);
    EXPECT_TRUE(services.validity.SyncPendingNodeUsers({}));
    EXPECT_EQ(LinkOf(site, "0001", 1), kSaved);
}

TEST(DailyWork, LetsAnActivatedLinkGoOnFollowingTheUsersTimezone) {
    CSite site({.settings = Edition(23)});
    site.AddUser({.id = "0001", .timezone = 2, .links = {{1, {.reserved = true}}}});
    ASSERT_TRUE(site.Services().validity.SyncPendingNodeUsers({}));
    site.Start();
    EXPECT_EQ(LinkOf(site, "0001", 1), kLinked);
}

TEST(Maintenance, PurgesOldEventsAndSetsTheClocks) {
    for (const std::int32_t keptDays : {0, 2}) {
        CManualClock clock;
        CSite site({.clock = &clock, .options = [keptDays](GKDB_SERVEROPTION& options) { options.logage = keptDays; }});
        CVirtualTerminal& door = site.AddTerminal();
        for (const OleDate time : {At(2026, 1, 11, 23, 59), At(2026, 1, 12, 0, 1)}) {
            for (const auto type : {TerminalEventType::Access, TerminalEventType::Alarm}) {
                ASSERT_EQ(door.UploadEvent({.type = type, .time = GKTerminalTime::From(time)}), kOk);
            }
        }

        clock.Advance(30min);
        ASSERT_TRUE(door.WaitForCommand(TerminalCommand::SetTime));
        EXPECT_EQ(door.State().time.ToDate(), clock.LocalNow());
        EXPECT_THAT(site.AccessLog(), SizeIs(keptDays == 0 ? 2 : 1));
        EXPECT_THAT(site.SystemLog(), SizeIs(keptDays == 0 ? 3 : 2));
    }
}

TEST(Backup, RunsInItsHourEverySoManyDaysAndCanBeRestored) {
    CManualClock clock(At(2026, 1, 14, 2, 30));
    CSite site({.clock = &clock});
    site.AddUser({.id = "0001"});
    const Path target = site.Home().Folder(CHome::kBackupFolder) / "backup.db";
    GKDB_SERVEROPTION options = site.Services().options.Get();
    options.use_autobackup = 1;
    options.backup_time = 3;
    options.backup_cycle = 2;
    options.backup_path = target.string();
    ASSERT_EQ(site.Services().options.Store(site.Database(), options), kOk);
    site.Services().backup.Reschedule();

    const auto backsUpAfter = [&](std::chrono::hours pause) {
        std::filesystem::remove(target);
        clock.Advance(pause);
        site.Services().backup.WaitUntilIdle();
        return std::filesystem::exists(target);
    };
    EXPECT_TRUE(backsUpAfter(1h));
    EXPECT_FALSE(backsUpAfter(24h));
    EXPECT_FALSE(backsUpAfter(23h));
    EXPECT_TRUE(backsUpAfter(1h));
    EXPECT_EQ(site.Services().backup.CopyDatabaseFile(site.Home().File("missing/backup.db")),
              GKSERVER_ERROR_DBBACKUPFAIL);

    site.AddUser({.id = "0002"});
    site.Stop();
    site.Database().Close();
    CSettings().Set(GK_DB_FILE, target.string()).MergeInto(site.Home());
    site.Start();
    EXPECT_TRUE(site.Services().users.Find("0001"));
    EXPECT_FALSE(site.Services().users.Find("0002"));
}

// The options stand for long, so the bound of the output folders holds when the backup is made: a path that lies
// outside them by then, through a folder that became a link or straight away, is skipped.
TEST(Backup, IsMadeOnlyInsideTheOutputFoldersAsTheyAreWhenItIsDue) {
    CManualClock clock(At(2026, 1, 14, 2, 30));
    CSite site({.clock = &clock});
    const Path inside = site.Home().Folder(CHome::kBackupFolder);
    const Path outside = site.Home().File("elsewhere");
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, inside / "linked");
    for (const Path& target : {outside / "backup.db", inside / "linked" / "backup.db"}) {
        GKDB_SERVEROPTION options = site.Services().options.Get();
        options.use_autobackup = 1;
        options.backup_time = clock.LocalNow().Fields().hour + 1;
        options.backup_path = target.string();
        ASSERT_EQ(site.Services().options.Store(site.Database(), options), kOk);
        site.Services().backup.Reschedule();
        clock.Advance(1h);
        site.Services().backup.WaitUntilIdle();
        EXPECT_FALSE(std::filesystem::exists(outside / "backup.db")) << target;
    }
}

TEST(Backup, IsRefusedUnderSqlServer) {
    CSite site({.settings = CSettings().Set(GK_DB_CASE, 1)});
    EXPECT_EQ(site.Services().backup.CopyDatabaseFile(site.Home().File("backup.db")),
              GKSERVER_ERROR_BACKUPNOTSUPPORTED);
}

}  // namespace
}  // namespace gk::server
