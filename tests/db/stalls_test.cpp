#include <array>
#include <chrono>
#include <future>
#include <thread>

#include "testkit/base/wait.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

using testing::HasSubstr;
using testkit::COpenDatabase;
using testkit::Eventually;
using testkit::LastDatabaseError;

constexpr std::int32_t kBoundSeconds = 1;

bool HasStalled() {
    return GKDB_CheckProgress(kBoundSeconds, nullptr, 0) == GKDBSVR_ERR_CONNECTION_LOST;
}

/// Whether the database is never taken for stalled during a little more than the bound, while `keepBusy` runs.
bool StaysInTime(const std::function<void()>& keepBusy = [] {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1'500);
    while (std::chrono::steady_clock::now() < end) {
        keepBusy();
        if (HasStalled()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::future<ResultCode> InBackground(std::function<ResultCode()> call) {
    return std::async(std::launch::async, std::move(call));
}

TEST_F(ServerDatabase, AFrozenServerIsFoundByAnyCallThatWaitsForItButALongOne) {
    const COpenDatabase other;
    EXPECT_EQ(GKDB_CheckProgress(0, nullptr, 0), GKDBSVR_ERR_INVALID_PARAM);
    m_cluster->Freeze(true);

    // A purge may rightly take minutes.
    std::future<ResultCode> purge = InBackground(
        [this] { return GKDB_DeleteSystemEventLog(m_db, At(2000, 1, 1), At(2026, 1, 1), nullptr, kCommit); });
    EXPECT_TRUE(StaysInTime());

    std::int32_t version = 0;
    std::future<ResultCode> read = InBackground([&] { return GKDB_GetDBVersion(other, &version, nullptr); });
    EXPECT_TRUE(Eventually(HasStalled));
    std::array<char, 64> reason{};
    EXPECT_EQ(GKDB_CheckProgress(kBoundSeconds, reason.data(), reason.size()), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_THAT(reason.data(), HasSubstr("The database has not answered for"));

    m_cluster->Freeze(false);
    EXPECT_OK(purge.get());
    EXPECT_OK(read.get());
    EXPECT_EQ(GKDB_CheckProgress(kBoundSeconds, nullptr, 0), kOk);
}

TEST_F(FileDatabase, ACallThatWaitsIsNoStallWhileOthersComeBack) {
    const COpenDatabase other;
    // Another process's writer holds the file, so a writer of the module waits for it.
    CConnection holder(Profile(*m_home).main);
    holder.BeginWriting();
    const GKDB_USERREGINFO record = NewUser("0001");
    std::future<ResultCode> write =
        InBackground([&] { return GKDB_RegisterUserInfo(m_db, &record, nullptr, kCommit); });

    std::int32_t version = 0;
    EXPECT_TRUE(StaysInTime([&] { EXPECT_OK(GKDB_GetDBVersion(other, &version, nullptr)); }));
    EXPECT_TRUE(Eventually(HasStalled));

    holder.RollBack();
    EXPECT_OK(write.get());
    EXPECT_FALSE(HasStalled());
}

}  // namespace
}  // namespace gk::db
