#include <fstream>

#include <fmt/format.h>

#include "platform/tcp.h"
#include "testkit/base/reserved_port.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST_F(FileDatabase, AClosedHandleIsRefusedForGood) {
    const GKDB_HANDLE closed = m_db;
    Reopen();
    std::int32_t version = 0;
    EXPECT_EQ(GKDB_GetDBVersion(closed, &version, nullptr), GKDBSVR_ERR_INVALID_DBHANDLE);
    EXPECT_EQ(GKDB_RegisterUserInfo(nullptr, nullptr, nullptr, kCommit), GKDBSVR_ERR_INVALID_DBHANDLE);
    EXPECT_EQ(GKDB_UpdateDatabaseExt(m_db, closed, kSchemaVersion, nullptr, kCommit), GKDBSVR_ERR_INVALID_DBHANDLE);
    EXPECT_EQ(GKDB_CloseODBC(closed), GKDBSVR_ERR_INVALID_DBHANDLE);
}

TEST_F(FileDatabase, NeverMakesUpADatabase) {
    const Path file = Profile(*m_home).file.name;
    char path[260];
    EXPECT_EQ(GKDB_GetMDBPath(path, 259), GKDBSVR_ERR_INVALID_PARAM);
    ASSERT_OK(GKDB_GetMDBPath(path, sizeof path));
    EXPECT_EQ(path, file);

    Execute("DELETE FROM HVGK_SYSTEM");
    m_connection.reset();
    GKDB_HANDLE handle = m_db;
    EXPECT_EQ(GKDB_ConnectToODBC(&handle, nullptr, nullptr, nullptr), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(handle, nullptr);

    std::filesystem::remove(file);
    EXPECT_EQ(GKDB_ConnectToODBC(&handle, nullptr, nullptr, nullptr), GKDBSVR_ERR_SQLCONNECT);
    EXPECT_EQ(GKDB_ConnectToODBC(&handle, (file.string() + ";NoCreat=0").c_str(), "", ""), GKDBSVR_ERR_SQLCONNECT);
    EXPECT_EQ(GKDB_GetMDBPath(path, sizeof path), GKDBSVR_ERR_GETMDBPATH);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FileDatabase, TakesNoWriteOnceItsFileIsReplacedAndLeavesItsJournalsToNoOtherFile) {
    const std::string file = Profile(*m_home).file.name;
    const Path copy = m_home->File("copy.db");
    ASSERT_OK(GKDB_BackupDatabase(m_db, copy.c_str(), nullptr));
    ASSERT_OK(GKDB_CheckDatabase(m_db, 1));
    const GKDB_USERREGINFO before = NewUser("0001");
    ASSERT_OK(GKDB_RegisterUserInfo(m_db, &before, nullptr, kCommit));

    std::filesystem::rename(copy, file);
    EXPECT_EQ(GKDB_CheckDatabase(m_db, 0), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_THAT(testkit::LastDatabaseError(), HasSubstr(file + " has been deleted or replaced"));
    const GKDB_USERREGINFO after = NewUser("0002");
    EXPECT_EQ(GKDB_RegisterUserInfo(m_db, &after, nullptr, kCommit), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));

    // The copy stands as it was taken, and no connection of the old handle ever opens it.
    GKDB_HANDLE restored = nullptr;
    ASSERT_OK(GKDB_ConnectToODBC(&restored, nullptr, nullptr, nullptr));
    EXPECT_OK(GKDB_CheckDatabase(restored, 1));
    GKDB_USERINFO user;
    EXPECT_EQ(GKDB_GetUserInfo(restored, "0001", &user, nullptr), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(GKDB_GetUserInfo(m_db, "0001", &user, nullptr), GKDBSVR_ERR_CONNECTION_LOST);
    GKDB_CloseODBC(restored);
}

TEST_F(FileDatabase, AConnectionToAFileThatReplacedTheOldOneWritesToIt) {
    const std::string file = Profile(*m_home).file.name;
    const Path copy = CopyBeforeFirstUser();

    // The old handle keeps its connections to the file that has gone, which write nothing more.
    std::filesystem::rename(copy, file);
    EXPECT_EQ(GKDB_CheckDatabase(m_db, 0), GKDBSVR_ERR_CONNECTION_LOST);
    GKDB_HANDLE restored = nullptr;
    ASSERT_OK(GKDB_ConnectToODBC(&restored, nullptr, nullptr, nullptr));
    const GKDB_USERREGINFO after = NewUser("0002");
    EXPECT_OK(GKDB_RegisterUserInfo(restored, &after, nullptr, kCommit));
    GKDB_CloseODBC(restored);

    GKDB_HANDLE reader = nullptr;
    ASSERT_OK(GKDB_ConnectToODBC(&reader, nullptr, nullptr, nullptr));
    GKDB_USERINFO user;
    EXPECT_OK(GKDB_GetUserInfo(reader, "0002", &user, nullptr));
    EXPECT_EQ(GKDB_GetUserInfo(reader, "0001", &user, nullptr), GKDBSVR_ERR_NODATA_QUERIED);
    GKDB_CloseODBC(reader);
}

TEST_F(FileDatabase, FindsADamagedFileLostAndNamesIt) {
    const std::string file = Profile(*m_home).file.name;
    m_connection.reset();
    std::string garbage(std::filesystem::file_size(file) - 4096, '\x5a');
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary)
        .seekp(4096)
        .write(garbage.data(), garbage.size());

    GKDB_HANDLE handle = nullptr;
    const ResultCode opened = GKDB_ConnectToODBC(&handle, nullptr, nullptr, nullptr);
    EXPECT_EQ(opened == kOk ? GKDB_CheckDatabase(handle, 1) : opened, GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_THAT(testkit::LastDatabaseError(), HasSubstr("The database file " + file + " is damaged"));
    if (handle) GKDB_CloseODBC(handle);
}

TEST_F(FileDatabase, AnEmptyLoginIsNotReplacedByThatOfTheProfile) {
    const Profile profile(*m_home);
    EXPECT_EQ(profile.Resolve("outside", nullptr, "").password, "");
    EXPECT_EQ(profile.Resolve("outside", nullptr, "").user, profile.main.user);
}

TEST_P(BaseSchema, ReportsWhatTheDriverSaysWithoutTheValues) {
    GKDB_ERRORINFO error = {.sqlstate = FixedText<8>("as was")};
    GKDB_USERINFO user;
    EXPECT_EQ(GKDB_GetUserInfo(m_db, "4711", &user, &error), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(error.sqlstate, "as was");
    EXPECT_THAT(TraceText("NoDataQuery.txt"), testing::EndsWith("FROM HVGK_USERINFO WHERE userid = ?\n"));

    // A value that is missing is no duplicate, which callers take for success.
    Execute("ALTER TABLE HVGK_USERINFO ADD strict INT CHECK (strict IS NOT NULL)");
    const GKDB_USERREGINFO record = NewUser("4711");
    EXPECT_EQ(GKDB_RegisterUserInfo(m_db, &record, &error, kCommit), GKDBSVR_ERR_SQLEXECDIRECT);
    EXPECT_EQ(testkit::LastDatabaseError().find("[SQL Error] : " + error.message.String() + " [error code:"), 0U);
    EXPECT_EQ(TraceText("gkdberr.txt"), "");

    Reopen(CSettings().Set(GK_DEBUG_DB, 1));
    EXPECT_EQ(GKDB_RegisterUserInfo(m_db, &record, &error, kCommit), GKDBSVR_ERR_SQLEXECDIRECT);
    EXPECT_EQ(TraceText("gkdberr.txt"), "....268501018...." + testkit::LastDatabaseError() + "\n");
    EXPECT_THAT(TraceText("gkdberr.txt"), Not(HasSubstr("sesame")));

    Execute("DROP TABLE HVGK_PRIVTERMINAL");
    EXPECT_EQ(GKDB_AddPrivNode(m_db, 5, 7, &error), GKDBSVR_ERR_SQLEXECDIRECT);
    EXPECT_THAT(TraceText("gkdberr.txt"),
                testing::EndsWith(fmt::format("\nAddPrivNode..Priv[5]..Node[7]..ErrorState[{}]..ErrorString[{}]\n",
                                              error.sqlstate, error.message)));
}

TEST_F(FileDatabase, TracesAreCapped) {
    ExportEventLogInfoLog("two\nlines", 0xAB);
    EXPECT_EQ(TraceText("LogInfo.txt"), "two lines, Return = ab \n");
    std::filesystem::resize_file(m_home->File("traces/LogInfo.txt"), 1 << 20);
    ExportEventLogInfoLog(std::string(400, 'x').c_str(), 0);
    EXPECT_EQ(TraceText("LogInfo.txt").size(), 299U);
}

TEST_F(FileDatabase, ABackupHoldsExactlyWhatWasCommitted) {
    AddUser(NewUser("0001"));
    const GKDB_USERREGINFO pending = NewUser("0002");
    ASSERT_OK(GKDB_RegisterUserInfo(m_db, &pending, nullptr, kLeaveOpen));

    const Path backup = m_home->File("it's a backup");
    ReplaceFile(backup, "the one before");
    ASSERT_OK(GKDB_BackupDatabase(m_db, backup.c_str(), nullptr));
    EXPECT_NE(GKDB_BackupDatabase(m_db, m_home->File("missing/backup").c_str(), nullptr), kOk);
    EXPECT_EQ(GKDB_BackupDatabase(m_db, Profile(*m_home).file.name.c_str(), nullptr), GKDBSVR_ERR_INVALID_PARAM);

    Reopen(CSettings().Set(GK_DB_FILE, backup.string()));
    EXPECT_TRUE(HasUser("0001"));
    EXPECT_FALSE(HasUser("0002"));
}

TEST(Probe, GivesUpOnAServerThatStaysSilent) {
    const testkit::CTempHome home;
    const testkit::CReservedPort port;
    const CDescriptor listener = ListenTcp(port.Number());
    ReplaceFile(
        home.File("odbc.ini"),
        fmt::format("[silent]\nDriver=PostgreSQL ANSI\nServername=127.0.0.1\nPort={}\nDatabase=any\nCommLog=0\n",
                    port.Number()));
    setenv("ODBCINI", home.File("odbc.ini").c_str(), 1);
    CSettings().Set(GK_DB_CASE, 1).Set(GK_DB_SQL_SOURCE, "silent").MergeInto(home);
    home.MakeCurrent();

    EXPECT_EQ(GKDB_ProbeDatabase(1), GKDBSVR_ERR_SQLCONNECT);
    EXPECT_THAT(testkit::LastDatabaseError(), HasSubstr("timeout"));
}

}  // namespace
}  // namespace gk::db
