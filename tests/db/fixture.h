#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/storage/profile.h"
#include "testkit/base/manual_clock.h"
#include "testkit/database/installed_home.h"
#include "testkit/database/open_database.h"
#include "testkit/database/postgres_cluster.h"

namespace gk::db {

using testkit::At;

enum class Engine { Sqlite, Postgres };
std::string EngineName(const testing::TestParamInfo<Engine>& engine);

/// An installed database with one open handle, `m_db`, whose clock stands at noon on 14 January 2026.
class CDatabaseFixture {
protected:
    /// The base schema is of the file kind on SQLite and of the SQL Server kind on PostgreSQL.
    void Install(Engine engine, DatabaseKind kind = DatabaseKind::File);

    /// With these settings added; every handle is closed in between.
    void Reopen(const CSettings& changes = {});

    /// These go behind the module's back, on a connection of their own.
    void Execute(const std::string& statement) const;
    std::string SelectText(const std::string& statement) const;

    std::string TraceText(const std::string& name) const;

    // Each of these commits, and expects to succeed.
    void AddUser(const GKDB_USERREGINFO& record) const;
    void AddTerminal(std::int32_t nodeid, std::string_view name = "Door", NodeStatus status = NodeStatus::Normal) const;

    bool HasUser(const char* userid) const;

    testkit::CManualClock m_clock;
    std::optional<testkit::CPostgresCluster> m_cluster;
    std::optional<testkit::CInstalledHome> m_home;
    std::optional<testkit::COpenDatabase> m_connection;
    GKDB_HANDLE m_db = nullptr;
};

class BaseSchema : public testing::TestWithParam<Engine>, protected CDatabaseFixture {
    void SetUp() override { Install(GetParam()); }
};

class MultiServerSchema : public testing::TestWithParam<Engine>, protected CDatabaseFixture {
    void SetUp() override { Install(GetParam(), DatabaseKind::MultiServer); }
};

class FileDatabase : public testing::Test, protected CDatabaseFixture {
    void SetUp() override { Install(Engine::Sqlite); }

protected:
    /// A copy of the database taken before user 0001 was registered, for a restore to put in the file's place.
    Path CopyBeforeFirstUser() const;
};

class ServerDatabase : public testing::Test, protected CDatabaseFixture {
    void SetUp() override { Install(Engine::Postgres); }
};

/// A plain user with a password, who is valid until 2030.
GKDB_USERREGINFO NewUser(std::string_view userid, std::string_view name = "Somebody");

template <Record T>
bool SameBytes(const T& first, const T& second) {
    return std::ranges::equal(AsBytes(first), AsBytes(second));
}

/// The first rows of a list that takes no more arguments than its query. It expects to succeed.
template <class Row, class Function, class... Query>
std::vector<Row> ListRows(Function list, GKDB_HANDLE handle, Query... query) {
    constexpr std::int32_t kMax = 300;
    std::vector<Row> rows(kMax);
    std::int32_t fetched = 0;
    EXPECT_EQ(list(handle, query..., 0, kMax, rows.data(), &fetched, nullptr), kOk) << testkit::LastDatabaseError();
    rows.resize(fetched);
    return rows;
}

}  // namespace gk::db

#define EXPECT_OK(call) EXPECT_EQ((call), kOk) << testkit::LastDatabaseError()
#define ASSERT_OK(call) ASSERT_EQ((call), kOk) << testkit::LastDatabaseError()
