#include <fmt/format.h>

#include "db/storage/connection.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

/// A connection of the file database keeps its statements compiled, one of a server database not; each of these reads
/// or writes through one text that it runs again.
class KeptStatements : public testing::TestWithParam<Engine>, protected CDatabaseFixture {
protected:
    void SetUp() override {
        Install(GetParam());
        Execute("CREATE TABLE T (k INT PRIMARY KEY, v VARCHAR(20))");
        m_connection.emplace(Profile(*m_home).main);
    }

    static void Insert(CConnection& connection, std::int32_t key, const std::string& value) {
        connection.Execute({"INSERT INTO T (k, v) VALUES (?, ?)", {key, value}});
    }

    static std::string ValueOf(const CConnection& connection, std::int32_t key) {
        CStatement row = connection.Query({"SELECT v FROM T WHERE k = ?", {key}});
        return row.Next() ? row.ReadText() : "none";
    }

    std::optional<CConnection> m_connection;
};

INSTANTIATE_TEST_SUITE_P(, KeptStatements, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(KeptStatements, EachRunTakesItsOwnValues) {
    for (std::int32_t key = 1; key <= 3; ++key) {
        Insert(*m_connection, key, fmt::format("value {}", key));
    }
    EXPECT_EQ(ValueOf(*m_connection, 2), "value 2");
    EXPECT_EQ(ValueOf(*m_connection, 3), "value 3");
    EXPECT_EQ(ValueOf(*m_connection, 4), "none");
    EXPECT_EQ(m_connection->Execute({"UPDATE T SET v = ? WHERE k = ?", {std::string("new"), 1}}), 1);
    EXPECT_EQ(m_connection->Execute({"UPDATE T SET v = ? WHERE k = ?", {std::string("new"), 9}}), 0);
    EXPECT_EQ(ValueOf(*m_connection, 1), "new");
}

TEST_P(KeptStatements, ATextRunsAgainWhileItsRowsAreStillRead) {
    Insert(*m_connection, 1, "one");
    Insert(*m_connection, 2, "two");
    const Sql all{"SELECT k, v FROM T ORDER BY k"};
    CStatement outer = m_connection->Query(all);
    ASSERT_TRUE(outer.Next());
    EXPECT_EQ(outer.ReadNumber(), 1);
    {
        CStatement inner = m_connection->Query(all);
        ASSERT_TRUE(inner.Next());
        EXPECT_EQ(inner.ReadNumber(), 1);
    }
    ASSERT_TRUE(outer.Next());
    EXPECT_EQ(outer.ReadNumber(), 2);
    EXPECT_EQ(outer.ReadText(), "two");
    EXPECT_FALSE(outer.Next());
}

TEST_P(KeptStatements, AFailedRunLeavesTheTextUsable) {
    Insert(*m_connection, 1, "one");
    try {
        Insert(*m_connection, 1, "again");
        FAIL() << "a duplicate key was taken";
    } catch (const CDriverFailure& failure) {
        EXPECT_EQ(failure.Details().sqlstate, kDuplicateKeyState);
    }
    // A server database takes nothing more in a transaction that has failed.
    m_connection->RollBack();
    Insert(*m_connection, 2, "two");
    EXPECT_EQ(ValueOf(*m_connection, 2), "two");
    EXPECT_THROW(m_connection->Query({"SELECT nothing FROM T WHERE k = ?", {1}}), CDriverFailure);
}

TEST_P(KeptStatements, MoreTextsThanAreKeptSpareTheOneInUse) {
    Insert(*m_connection, 1, "one");
    CStatement open = m_connection->Query({"SELECT v FROM T WHERE k = ?", {1}});
    // More texts than a connection keeps, while one of them is in use.
    for (std::int32_t each = 0; each < 200; ++each) {
        CStatement row = m_connection->Query({fmt::format("SELECT {} FROM T WHERE k = ?", each), {1}});
        ASSERT_TRUE(row.Next());
        EXPECT_EQ(row.ReadNumber(), each);
    }
    ASSERT_TRUE(open.Next());
    EXPECT_EQ(open.ReadText(), "one");
}

TEST_P(KeptStatements, AKeptTextReadsTheSchemaAsItIsNow) {
    Insert(*m_connection, 1, "one");
    EXPECT_EQ(ValueOf(*m_connection, 1), "one");
    m_connection->Commit();
    Execute("ALTER TABLE T RENAME COLUMN v TO old");
    // Of another type, which a plan compiled for the old column could not give.
    Execute("ALTER TABLE T ADD COLUMN v INTEGER");
    Execute("UPDATE T SET v = 42");
    EXPECT_EQ(ValueOf(*m_connection, 1), "42");
}

}  // namespace
}  // namespace gk::db
