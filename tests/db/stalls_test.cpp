#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "db/storage/call_watch.h"
#include "testkit/base/wait.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

using testing::HasSubstr;
using testkit::CManualClock;
using testkit::COpenDatabase;
using testkit::Eventually;

constexpr Duration kBound = std::chrono::seconds(8);  // Suspected after 6 s, a stall once a probe is 2 s late.

/// A probe that the test answers, and whose runs it counts.
struct ProbeScript {
    std::atomic<int> runs = 0;
    std::atomic<int> running = 0;
    std::promise<bool> answer;  // True for a probe that succeeds.
    std::shared_future<bool> answered = answer.get_future().share();

    CCallWatch::Probe Probe() {
        return [this] {
            ++runs;
            ++running;
            const bool succeeds = answered.get();
            --running;
            if (!succeeds) throw std::runtime_error("refused");
        };
    }
};

TEST(CallWatch, ACallThatTakesLongIsOnlyAStallWhenAProbeOfTheSourceDoesNotSucceedInTime) {
    enum class Probe { Succeeds, Fails, Hangs };
    for (const Probe outcome : {Probe::Succeeds, Probe::Fails, Probe::Hangs}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        CManualClock clock;
        ProbeScript script;
        CCallWatch watch(clock, script.Probe());
        {
            const CCallWatch::CCall call(watch);
            clock.Advance(std::chrono::seconds(6));
            EXPECT_FALSE(watch.Stall(kBound));  // Not yet suspected.
            EXPECT_EQ(script.runs, 0);

            clock.Advance(std::chrono::milliseconds(100));
            EXPECT_FALSE(watch.Stall(kBound));  // Suspected: it probes, once at a time.
            EXPECT_TRUE(Eventually([&] { return script.runs == 1; }));
            clock.Advance(std::chrono::seconds(1));
            EXPECT_FALSE(watch.Stall(kBound));
            EXPECT_EQ(script.runs, 1);

            if (outcome != Probe::Hangs) {
                script.answer.set_value(outcome == Probe::Succeeds);
                EXPECT_TRUE(Eventually([&] { return !watch.IsProbing(); }));
            }
            clock.Advance(std::chrono::milliseconds(1'100));
            const std::optional<Duration> stall = watch.Stall(kBound);
            if (outcome == Probe::Succeeds) {
                EXPECT_FALSE(stall);
                // While the call goes on, the source is probed again now and then.
                clock.Advance(std::chrono::seconds(2));
                EXPECT_FALSE(watch.Stall(kBound));
                EXPECT_TRUE(Eventually([&] { return script.runs == 2; }));
            } else {
                EXPECT_EQ(stall, std::chrono::milliseconds(8'200));
            }
        }
        // Once the call is back, no stall is left.
        EXPECT_FALSE(watch.Stall(kBound));
        if (outcome == Probe::Hangs) script.answer.set_value(true);
        EXPECT_TRUE(Eventually([&] { return script.running == 0; }));
    }
}

TEST(CallWatch, AProbeThatStillHangsFromAnEarlierSuspicionIsAStallForTheNextCall) {
    CManualClock clock;
    ProbeScript script;
    CCallWatch watch(clock, script.Probe());
    {
        const CCallWatch::CCall first(watch);
        clock.Advance(std::chrono::milliseconds(6'100));
        EXPECT_FALSE(watch.Stall(kBound));
        EXPECT_TRUE(Eventually([&] { return script.running == 1; }));
    }
    const CCallWatch::CCall next(watch);
    clock.Advance(std::chrono::milliseconds(6'100));
    EXPECT_EQ(watch.Stall(kBound), std::chrono::milliseconds(6'100));
    EXPECT_EQ(script.runs, 1);
    script.answer.set_value(true);
    EXPECT_TRUE(Eventually([&] { return script.running == 0; }));
}

TEST(CallWatch, ACallThatTakesLongWhileOthersComeBackIsNoSuspicion) {
    CManualClock clock;
    ProbeScript script;
    CCallWatch watch(clock, script.Probe());
    const CCallWatch::CCall slow(watch);
    for (int second = 0; second < 20; ++second) {
        {
            const CCallWatch::CCall quick(watch);
            CCallWatch::CCall::NoteReached();
        }
        clock.Advance(std::chrono::seconds(1));
        EXPECT_FALSE(watch.Stall(kBound));
    }
    EXPECT_EQ(script.runs, 0);
}

TEST(CallWatch, CallsThatComeBackWithoutReachingTheSourceHideNoStall) {
    CManualClock clock;
    ProbeScript script;
    CCallWatch watch(clock, script.Probe());
    const CCallWatch::CCall slow(watch);
    for (int tenth = 0; tenth < 61; ++tenth) {
        { const CCallWatch::CCall refused(watch); }
        clock.Advance(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(watch.Stall(kBound));  // Suspected: it probes.
    EXPECT_TRUE(Eventually([&] { return script.runs == 1; }));
    script.answer.set_value(false);
    EXPECT_TRUE(Eventually([&] { return !watch.IsProbing(); }));
    EXPECT_TRUE(watch.Stall(kBound));
}

std::future<ResultCode> InBackground(std::function<ResultCode()> call) {
    return std::async(std::launch::async, std::move(call));
}

std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool HasStalled() {
    return GKDB_CheckProgress(1, nullptr, 0) == GKDBSVR_ERR_CONNECTION_LOST;
}

TEST_F(ServerDatabase, AFrozenServerIsFoundAlsoDuringAPurge) {
    EXPECT_EQ(GKDB_CheckProgress(0, nullptr, 0), GKDBSVR_ERR_INVALID_PARAM);
    m_cluster->Freeze(true);
    std::future<ResultCode> purge = InBackground(
        [this] { return GKDB_DeleteSystemEventLog(m_db, At(2000, 1, 1), At(2026, 1, 1), nullptr, kCommit); });
    EXPECT_TRUE(Eventually(HasStalled));
    std::array<char, 128> reason{};
    EXPECT_EQ(GKDB_CheckProgress(1, reason.data(), reason.size()), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_THAT(reason.data(), HasSubstr("The database has not answered for"));

    m_cluster->Freeze(false);
    EXPECT_OK(purge.get());
    // By then the probe that hung has come back too, and the check takes its thread in.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(GKDB_CheckProgress(1, nullptr, 0), kOk);
}

TEST_F(FileDatabase, AFrozenAttendanceDatabaseIsFoundWhileTheMainOneAnswers) {
    testkit::CPostgresCluster cluster;
    const CSettings attendance = cluster.Settings(DatabaseKind::SqlServer);
    const std::string source = attendance.Get(GK_DB_SQL_SOURCE);
    Reopen(CSettings().Set(GK_DB_ATTENDANCE_SOURCE, source).Set(GK_DB_ATTENDANCE_USER, attendance.Get(GK_DB_SQL_USER)));
    GKDB_HANDLE handle = nullptr;
    ASSERT_OK(GKDB_ConnectToAttendanceDatabase(&handle));
    cluster.Freeze(true);
    const GKDB_LOGINLOGINFO event = {.logtime = At(2009, 3, 5), .userid = FixedText<16>("2048"), .functionno = 3};
    std::future<ResultCode> write =
        InBackground([&] { return GKDB_WriteLoginEventLogD(handle, &event, nullptr, kCommit); });

    std::int32_t version = 0;
    std::array<char, 256> reason{};
    EXPECT_TRUE(Eventually([&] {
        EXPECT_OK(GKDB_GetDBVersion(m_db, &version, nullptr));
        return GKDB_CheckProgress(1, reason.data(), reason.size()) == GKDBSVR_ERR_CONNECTION_LOST;
    }));
    EXPECT_THAT(reason.data(), HasSubstr(source));

    cluster.Freeze(false);
    write.wait();
    GKDB_CloseODBC(handle);
}

TEST_F(FileDatabase, AWriterThatWaitsForAnotherProcesssLockIsNoStall) {
    // Another process's writer holds the file, so a writer of the module waits for it.
    CConnection holder(Profile(*m_home).main);
    holder.BeginWriting();
    const GKDB_USERREGINFO record = NewUser("0001");
    std::future<ResultCode> write =
        InBackground([&] { return GKDB_RegisterUserInfo(m_db, &record, nullptr, kCommit); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        EXPECT_FALSE(HasStalled());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    holder.RollBack();
    EXPECT_OK(write.get());
}

TEST_F(FileDatabase, NeitherTheProbeNorABackupOpensAFileThatHasReplacedTheDatabase) {
    const std::string file = Profile(*m_home).file.name;
    const Path copy = CopyBeforeFirstUser();
    // The old file's writes wait in its -wal, and a writer waits for another process's lock long enough to be probed.
    CConnection holder(Profile(*m_home).main);
    holder.BeginWriting();
    const GKDB_USERREGINFO second = NewUser("0002");
    std::future<ResultCode> write =
        InBackground([&] { return GKDB_RegisterUserInfo(m_db, &second, nullptr, kCommit); });
    std::filesystem::rename(copy, file);
    const std::string copied = Bytes(file);
    const std::string journal = Bytes(file + "-wal");
    ASSERT_FALSE(journal.empty());

    EXPECT_TRUE(Eventually(HasStalled));
    EXPECT_TRUE(Bytes(file) == copied);  // Compared whole, since either is too long to print.
    EXPECT_TRUE(Bytes(file + "-wal") == journal);

    EXPECT_EQ(GKDB_BackupDatabase(m_db, m_home->File("backup.db").c_str(), nullptr), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_TRUE(Bytes(file) == copied);
    EXPECT_FALSE(std::filesystem::exists(m_home->File("backup.db")));
    holder.RollBack();
    EXPECT_EQ(write.get(), GKDBSVR_ERR_CONNECTION_LOST);
}

}  // namespace
}  // namespace gk::db
