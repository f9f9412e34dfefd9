#include <chrono>
#include <future>
#include <thread>

#include "testkit/base/wait.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

using testkit::COpenDatabase;

ResultCode Register(GKDB_HANDLE handle, std::string_view userid, std::int32_t commit) {
    const GKDB_USERREGINFO record = NewUser(userid);
    return GKDB_RegisterUserInfo(handle, &record, nullptr, commit);
}

ResultCode OnAnotherThread(const std::function<ResultCode()>& call) {
    return std::async(std::launch::async, call).get();
}

TEST_P(BaseSchema, TwoConnectionsSeeEachOthersCommitsAndBothWrite) {
    const COpenDatabase other;
    EXPECT_FALSE(HasUser("0001"));
    ASSERT_OK(Register(other, "0001", kLeaveOpen));
    EXPECT_FALSE(HasUser("0001"));
    EXPECT_EQ(Register(m_db, "0002", kCommit), GKDBSVR_ERR_SQL_SERIALIZE_FAILURE) << "it would wait for itself";
    ASSERT_OK(GKDB_EndTransaction(other, kCommit));
    EXPECT_TRUE(HasUser("0001"));

    EXPECT_OK(Register(m_db, "0002", kCommit));
    EXPECT_EQ(Register(other, "0002", kCommit), GKDBSVR_ERR_DATA_DUPLICATED);
}

TEST_P(BaseSchema, ACommitThatLeavesTheDiskForLaterIsSeenAndLetsTheNextWriterInAtOnce) {
    EXPECT_OK(GKDB_AwaitCommits(m_db)) << "none yet";
    const COpenDatabase other;
    ASSERT_OK(Register(other, "0001", kLeaveOpen));
    ASSERT_OK(GKDB_EndTransaction(other, kCommitBeforeDisk));
    EXPECT_TRUE(HasUser("0001"));
    EXPECT_OK(Register(m_db, "0002", kCommit));
    EXPECT_OK(GKDB_AwaitCommits(other));
    EXPECT_OK(GKDB_AwaitCommits(other)) << "again";
    EXPECT_EQ(GKDB_AwaitCommits(nullptr), GKDBSVR_ERR_INVALID_DBHANDLE);
}

TEST_P(BaseSchema, EveryWayOfEndingATransactionLetsTheNextWriterIn) {
    const std::function<void(GKDB_HANDLE)> endings[] = {
        [](GKDB_HANDLE handle) { EXPECT_OK(GKDB_EndTransaction(handle, kRollBack)); },
        [](GKDB_HANDLE handle) { EXPECT_EQ(Register(handle, "too long", kCommit), GKDBSVR_ERR_INVALID_PARAM); },
        [](GKDB_HANDLE handle) {
            EXPECT_EQ(GKDB_DeleteZoneInfo(handle, kDefaultZone, nullptr, kCommit), GKDBSVR_ERR_ZONE_RESERVED);
        },
        [](GKDB_HANDLE handle) {
            EXPECT_EQ(GKDB_CheckNodeSync(handle, 1, "0001", nullptr, nullptr, kCommit), GKDBSVR_ERR_NODATA_QUERIED);
        },
        [](GKDB_HANDLE handle) { EXPECT_OK(OnAnotherThread([handle] { return GKDB_CloseODBC(handle); })); },
    };
    for (const auto& end : endings) {
        const COpenDatabase other;
        ASSERT_OK(Register(other, "0001", kLeaveOpen));
        end(other);
        EXPECT_FALSE(HasUser("0001"));
        EXPECT_OK(GKDB_ResetAllNodeStatus(m_db, nullptr, kCommit));
    }

    // A writer that changed nothing has nothing to end.
    const COpenDatabase other;
    EXPECT_EQ(GKDB_UpdateUserApbInfo(other, "0001", 1, nullptr, kLeaveOpen), GKDBSVR_ERR_NODATA_UPDATED);
    EXPECT_OK(Register(m_db, "0001", kCommit));
}

TEST_P(BaseSchema, ATransactionBelongsToTheThreadThatFirstWrote) {
    AddTerminal(1);
    ASSERT_OK(Register(m_db, "0001", kLeaveOpen));
    GKDB_USERINFO user;
    EXPECT_OK(OnAnotherThread([&] { return GKDB_GetUserInfo(m_db, "0001", &user, nullptr); }));
    EXPECT_OK(OnAnotherThread([&] { return GKDB_EndTransaction(m_db, kRollBack); }));
    ASSERT_OK(GKDB_AddNodeUser(m_db, 1, "0001", 0, 0, 1, nullptr, kCommit));

    // Enrolments in two steps race with writers that fail and roll back, on this handle and on another.
    constexpr int kEnrolments = 30;
    const COpenDatabase other;
    std::vector<std::jthread> threads;
    for (const GKDB_HANDLE handle : {m_db, m_db, static_cast<GKDB_HANDLE>(other)}) {
        threads.emplace_back([handle, first = 1'000 * (threads.size() + 1)] {
            for (int i = 0; i < kEnrolments; ++i) {
                const std::string id = std::to_string(first + i);
                EXPECT_OK(Register(handle, id, kLeaveOpen));
                std::this_thread::yield();
                EXPECT_OK(GKDB_AddNodeUser(handle, 1, id.c_str(), 0, 0, 1, nullptr, kLeaveOpen));
                EXPECT_OK(GKDB_EndTransaction(handle, kCommit));
                EXPECT_EQ(Register(handle, "0001", kCommit), GKDBSVR_ERR_DATA_DUPLICATED);
            }
        });
    }
    threads.clear();
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_TERMINALUSER L JOIN HVGK_USERINFO U ON U.userid = L.userid"),
              std::to_string(3 * kEnrolments + 1));
}

// A long run of writes asks this to let a waiting writer in early; only the thread that holds the transaction is told.
TEST_P(BaseSchema, TheHolderOfATransactionSeesAnotherWriterWait) {
    const auto waiting = [](GKDB_HANDLE handle) {
        std::int32_t answer = -1;
        EXPECT_OK(GKDB_IsWriterWaiting(handle, &answer));
        return answer;
    };
    EXPECT_EQ(waiting(m_db), 0) << "no transaction";
    ASSERT_OK(Register(m_db, "0001", kLeaveOpen));
    EXPECT_EQ(waiting(m_db), 0) << "nobody waits";

    const COpenDatabase other;
    auto second = std::async(std::launch::async, [&] { return Register(other, "0002", kCommit); });
    EXPECT_TRUE(testkit::Eventually([&] { return waiting(m_db) == 1; }));
    EXPECT_EQ(std::async(std::launch::async, [&] { return waiting(m_db); }).get(), 0);
    EXPECT_EQ(waiting(other), 0);
    ASSERT_OK(GKDB_EndTransaction(m_db, kCommit));
    EXPECT_OK(second.get());
    EXPECT_EQ(waiting(m_db), 0);
    EXPECT_EQ(GKDB_IsWriterWaiting(m_db, nullptr), GKDBSVR_ERR_INVALID_PARAM);
}

TEST_F(FileDatabase, AWriterThatReadsFirstWaitsForAnotherProgram) {
    AddTerminal(1);
    AddUser(NewUser("0001"));
    CConnection otherProgram(Profile(*m_home).main);
    otherProgram.Execute({"UPDATE HVGK_SYSTEM SET logage = 7"});

    auto link = std::async(std::launch::async, GKDB_AddNodeUser, m_db, 1, "0001", 0, 0, 1, nullptr, kCommit);
    EXPECT_EQ(link.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    otherProgram.Commit();
    EXPECT_OK(link.get());
}

TEST_P(BaseSchema, TheUserIdLengthChangesAtTheCommit) {
    AddUser(NewUser("1234"));
    GKDB_SERVEROPTION option;
    ASSERT_OK(GKDB_GetServerOption(m_db, &option, nullptr));
    option.useridlen = 6;
    for (const std::int32_t ending : {kRollBack, kCommit}) {
        ASSERT_OK(GKDB_UpdateServerOption(m_db, &option, nullptr, kLeaveOpen));
        EXPECT_TRUE(HasUser("1234"));
        ASSERT_OK(GKDB_EndTransaction(m_db, ending));
    }
    EXPECT_EQ(Register(m_db, "5678", kCommit), GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_TRUE(HasUser("123400"));
    Reopen();
    EXPECT_TRUE(HasUser("123400"));
}

TEST_F(ServerDatabase, AFailedCommitIsReportedByEveryWriter) {
    Execute("ALTER TABLE HVGK_USERINFO ADD UNIQUE (username) DEFERRABLE INITIALLY DEFERRED");
    AddUser(NewUser("0001"));
    EXPECT_EQ(Register(m_db, "0002", kCommit), GKDBSVR_ERR_SQLENDTRAN);
    EXPECT_OK(Register(m_db, "0002", kLeaveOpen));
    EXPECT_EQ(GKDB_EndTransaction(m_db, kCommit), GKDBSVR_ERR_SQLENDTRAN);
    EXPECT_FALSE(HasUser("0002"));

    // Even with a SQLSTATE that has a code of its own when a statement meets it.
    Execute("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE SQLSTATE ''23000''; END'");
    Execute(
        "CREATE CONSTRAINT TRIGGER late AFTER INSERT ON HVGK_LOG INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION refuse()");
    const GKDB_LOGINLOGINFO event = {.logtime = At(2026, 1, 14, 12), .nodeid = 1};
    EXPECT_EQ(GKDB_WriteLoginEventLog(m_db, &event, nullptr, kCommit), GKDBSVR_ERR_SQLENDTRAN);
}

TEST_F(ServerDatabase, AHandleOutlivesItsLink) {
    m_cluster->KillBackends();
    EXPECT_EQ(Register(m_db, "0001", kCommit), 0x10010060U);
    EXPECT_OK(Register(m_db, "0001", kCommit));

    std::int32_t version = 0;
    m_cluster->Stop();
    EXPECT_EQ(GKDB_ProbeDatabase(1), GKDBSVR_ERR_SQLCONNECT);
    EXPECT_EQ(GKDB_GetDBVersion(m_db, &version, nullptr), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_EQ(Register(m_db, "0002", kCommit), GKDBSVR_ERR_CONNECTION_LOST);
    m_cluster->Start();
    EXPECT_OK(GKDB_ProbeDatabase(30));
    EXPECT_TRUE(HasUser("0001"));

    // It goes back to its own data source, which here has no tables, and not to the profile's.
    const std::string otherSource = m_cluster->Settings(DatabaseKind::SqlServer).Get(GK_DB_SQL_SOURCE);
    GKDB_HANDLE other = nullptr;
    ASSERT_OK(GKDB_ConnectToODBC(&other, otherSource.c_str(), nullptr, nullptr));
    m_cluster->KillBackends();
    EXPECT_EQ(GKDB_GetDBVersion(other, &version, nullptr), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_EQ(GKDB_GetDBVersion(other, &version, nullptr), GKDBSVR_ERR_SQLEXECDIRECT);
    GKDB_CloseODBC(other);
}

TEST_F(ServerDatabase, WritesThatWereLostWithTheLinkFailTheirCommit) {
    ASSERT_OK(Register(m_db, "0001", kLeaveOpen));
    m_cluster->KillBackends();
    EXPECT_EQ(GKDB_EndTransaction(m_db, kCommit), GKDBSVR_ERR_SQLENDTRAN);

    // Here a reader meets the loss, and the writer goes on without knowing.
    ASSERT_OK(Register(m_db, "0002", kLeaveOpen));
    m_cluster->KillBackends();
    std::int32_t version = 0;
    EXPECT_EQ(OnAnotherThread([&] { return GKDB_GetDBVersion(m_db, &version, nullptr); }), GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_EQ(Register(m_db, "0003", kCommit), GKDBSVR_ERR_SQLENDTRAN);

    EXPECT_OK(Register(m_db, "0004", kCommit));
    EXPECT_EQ(SelectText("SELECT COUNT(*) FROM HVGK_USERINFO"), "1");
}

}  // namespace
}  // namespace gk::db
