#include <fmt/format.h>

#include "db/storage/schema.h"
#include "setup/installer.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

class Upgrade : public testing::TestWithParam<Engine>, protected CDatabaseFixture {
protected:
    void SetUp() override { Install(GetParam()); }

    /// Moves the home to a new database of that version, with a link on a registered terminal and one on an empty slot.
    void StartAt(std::int32_t version) {
        m_connection.reset();
        const CSettings settings = m_cluster ? m_cluster->Settings(DatabaseKind::SqlServer)
                                             : CSettings().Set(GK_DB_FILE, fmt::format("{}.db", version));
        settings.MergeInto(*m_home);
        const Profile profile(*m_home);
        setup::InstallSchema(profile.main, {.kind = profile.kind, .version = version});
        Execute("UPDATE HVGK_TERMINAL SET status = 0 WHERE nodeid = 1");
        Execute(
            "INSERT INTO HVGK_TERMINALUSER (nodeid, userid, master) VALUES (1, '000100000000000', 1), (2, "
            "'000100000000000', 0)");
        Reopen();
    }

    std::int32_t Version() const {
        std::int32_t version = -1;
        EXPECT_OK(GKDB_GetDBVersion(m_db, &version, nullptr));
        return version;
    }

    void ExpectCurrentSchema() const {
        EXPECT_EQ(Version(), 14);
        AddUser(NewUser("0001"));
        const GKDB_NODEQUERY links = {.listtype = NodeListType::LinksWithTimezone,
                                      .searchtype = NodeSearch::FingerprintTerminals};
        EXPECT_EQ(ListRows<NodeLinkTimezoneRow>(GKDB_GetNodeListEx, m_db, &links).size(), 2U);

        const GKDB_LOGINLOGINFO event = {.reserved = FixedText<50>("text")};
        EXPECT_OK(GKDB_WriteLoginEventLog(m_db, &event, nullptr, kCommit));
        EXPECT_EQ(SelectText("SELECT reserved FROM HVGK_LOG"), "text");

        GKDB_SERVEROPTION option;
        GKDB_TZMINUTE minutes;
        GKCustomMessages common;
        EXPECT_OK(GKDB_GetServerOption(m_db, &option, nullptr));
        EXPECT_EQ(option.slogfilter, 0xFFFFU);
        EXPECT_OK(GKDB_GetTZMinute(m_db, &minutes, nullptr));
        EXPECT_OK(GKDB_GetCustomMessage(m_db, "", At(2026, 1, 1), &common, nullptr));
        EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_PRIVILEGE"), "4");
        EXPECT_EQ(SelectText("SELECT privname FROM HVGK_PRIVILEGE WHERE log_function = 16777215"), "Admin");
        EXPECT_EQ(SelectText("SELECT SUM(zoneid) FROM HVGK_ZONE"), "1");
    }
};

INSTANTIATE_TEST_SUITE_P(, Upgrade, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(Upgrade, ReachesTheCurrentVersionFromAnOlderOne) {
    for (const std::int32_t version : {13, 9, 3, 0}) {
        SCOPED_TRACE(version);
        StartAt(version);
        EXPECT_EQ(Version(), version);
        GKDB_SERVEROPTION option;
        EXPECT_OK(GKDB_GetServerOption(m_db, &option, nullptr));
        ASSERT_OK(GKDB_UpdateDatabase(m_db, kSchemaVersion, nullptr, kCommit));
        ExpectCurrentSchema();
    }
    EXPECT_EQ(SelectText("SELECT nodeid FROM HVGK_TERMINALUSER WHERE master = 1 AND reserve = 0 AND saved = 1"), "1");
    EXPECT_EQ(SelectText("SELECT nodeid FROM HVGK_TERMINALUSER WHERE saved IS NULL"), "2");
    std::int32_t saved = 0;
    EXPECT_OK(GKDB_GetNodeUser(m_db, 2, "0001", nullptr, nullptr, &saved, nullptr, nullptr));
    EXPECT_EQ(saved, 1);
}

TEST_P(Upgrade, StopsAtAFaultAndCanBeRunAgain) {
    StartAt(0);
    Execute("CREATE TABLE HVGK_ZONE (wrong INT)");
    EXPECT_EQ(GKDB_UpdateDatabase(m_db, kSchemaVersion, nullptr, kLeaveOpen), GKDBSVR_ERR_SQLEXECDIRECT);
    EXPECT_OK(GKDB_EndTransaction(m_db, kCommit));
    EXPECT_EQ(Version(), 0);

    // What a half-done upgrade has left is no obstacle.
    Execute("DROP TABLE HVGK_ZONE");
    Execute("ALTER TABLE HVGK_SYSTEM ADD slogfilter INT");
    Execute("CREATE TABLE HVGK_PRIVTERMINAL (privid INT, nodeid INT)");
    ASSERT_OK(GKDB_UpdateDatabase(m_db, kSchemaVersion, nullptr, kCommit));
    Execute("UPDATE HVGK_SYSTEM SET dbtype = 4");
    ASSERT_OK(GKDB_UpdateDatabase(m_db, kSchemaVersion, nullptr, kCommit));
    ExpectCurrentSchema();
}

TEST_P(Upgrade, TheLogDatabaseFollowsOnlyAFileDatabase) {
    StartAt(0);
    CConnection(Profile(*m_home).log, {.autoCommit = true}).Define("ALTER TABLE HVGK_LOG DROP COLUMN reserved");
    GKDB_HANDLE log = nullptr;
    ASSERT_OK(GKDB_ConnectToLogDatabase(&log));
    EXPECT_OK(GKDB_UpdateDatabaseExt(m_db, log, kSchemaVersion, nullptr, kCommit));
    EXPECT_OK(GKDB_UpdateDatabase(m_db, kSchemaVersion, nullptr, kCommit));

    const GKDB_LOGINLOGINFO event;
    EXPECT_EQ(GKDB_WriteLoginEventLog(log, &event, nullptr, kCommit), m_cluster ? GKDBSVR_ERR_SQLEXECDIRECT : kOk);
    GKDB_CloseODBC(log);
}

}  // namespace
}  // namespace gk::db
