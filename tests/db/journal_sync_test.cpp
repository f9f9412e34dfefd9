#include "db/storage/journal_sync.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "db/storage/checkpointer.h"
#include "db/storage/connection.h"
#include "db/storage/failure.h"
#include "testkit/base/temp_home.h"
#include "testkit/base/wait.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

std::int32_t Pragma(const CConnection& connection, const std::string& name) {
    CStatement value = connection.Query({"PRAGMA " + name});
    return value.Next() ? value.ReadNumber() : -1;
}

TEST_F(FileDatabase, OnlyAConnectionThatIsToldToLeavesTheJournalsSyncToItsCaller) {
    constexpr std::int32_t kNormal = 1;
    constexpr std::int32_t kFull = 2;
    const DataSource file = Profile(*m_home).main;
    constexpr std::int32_t kSqlitesOwnCopyPages = 1'000;
    const CConnection leaving(file, {.leavesSyncs = true});
    EXPECT_TRUE(leaving.LeavesSyncs());
    EXPECT_EQ(Pragma(leaving, "synchronous"), kNormal);
    // It leaves the copies of the journal into the file to a checkpointer, but for a last resort.
    EXPECT_EQ(Pragma(leaving, "wal_autocheckpoint"), CCheckpointer::kFramesBeforeOwnCopy);
    const CConnection syncing(file);
    EXPECT_FALSE(syncing.LeavesSyncs());
    EXPECT_EQ(Pragma(syncing, "synchronous"), kFull);
    EXPECT_EQ(Pragma(syncing, "wal_autocheckpoint"), kSqlitesOwnCopyPages);
}

TEST_F(FileDatabase, CommitsOfManyThreadsAllReachTheDisk) {
    const DataSource file = Profile(*m_home).main;
    CJournalSync journal(file.name);
    CConnection writer(file, {.leavesSyncs = true});
    writer.Execute({"UPDATE HVGK_SYSTEM SET logage = 7"});
    writer.Commit();
    ASSERT_TRUE(std::filesystem::exists(file.name + "-wal"));

    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&journal] {
            for (int commit = 0; commit < 50; ++commit) {
                journal.AwaitDisk(journal.NoteCommit());
            }
        });
    }
    threads.clear();
    // One that was covered by a sync since returns at once, whatever came after it.
    const std::uint64_t early = journal.NoteCommit();
    journal.AwaitDisk(journal.NoteCommit());
    journal.AwaitDisk(early);
}

/// What the file itself holds, without its journal.
std::int32_t LogAgeInFileAlone(const std::string& database, const std::filesystem::path& folder) {
    const std::filesystem::path alone = folder / "alone.db";
    std::filesystem::copy_file(database, alone, std::filesystem::copy_options::overwrite_existing);
    const CConnection reader({.name = alone.string()});
    CStatement age = reader.Query({"SELECT logage FROM HVGK_SYSTEM"});
    return age.Next() ? age.ReadNumber() : -1;
}

TEST_F(FileDatabase, TheJournalIsCopiedIntoTheFileBesideTheWriters) {
    const DataSource file = Profile(*m_home).main;
    const testkit::CTempHome elsewhere;
    CConnection writer(file, {.leavesSyncs = true});
    const std::int32_t before = LogAgeInFileAlone(file.name, elsewhere.Root());
    writer.Execute({"UPDATE HVGK_SYSTEM SET logage = ?", {before + 1}});
    writer.Commit();
    // Until a copy, the commit stands only in the journal.
    EXPECT_EQ(LogAgeInFileAlone(file.name, elsewhere.Root()), before);

    CCheckpointer checkpointer(file.name);
    const std::optional<FileIdentity> identity = IdentityOf(file.name);
    ASSERT_TRUE(identity);
    for (std::uint64_t commit = 0; commit < CCheckpointer::kCommitsPerCopy; ++commit) {
        checkpointer.NoteCommit(*identity);
    }
    EXPECT_TRUE(testkit::Eventually([&] { return LogAgeInFileAlone(file.name, elsewhere.Root()) == before + 1; }));
}

/// Linux may drop what it failed to write and report the next sync as a success, so a failure is for good.
TEST(JournalSync, AJournalThatCannotBeSyncedLosesTheDatabaseForGood) {
    const testkit::CTempHome folder;
    const std::filesystem::path database = folder.Root() / "main.db";
    CJournalSync journal(database.string());
    const auto expectLost = [&journal] {
        try {
            journal.AwaitDisk(journal.NoteCommit());
            ADD_FAILURE() << "a journal that cannot be synced was taken for synced";
        } catch (const CFailure& failure) {
            EXPECT_EQ(failure.Code(), GKDBSVR_ERR_CONNECTION_LOST);
        }
    };
    expectLost();  // A connection keeps its journal: one that is missing has no sync to count on.
    std::ofstream(database.string() + "-wal") << "frames";
    expectLost();
}

}  // namespace
}  // namespace gk::db
