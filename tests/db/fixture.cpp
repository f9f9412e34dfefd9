#include "tests/db/fixture.h"

#include "protocol/auth_type.h"

namespace gk::db {

std::string EngineName(const testing::TestParamInfo<Engine>& engine) {
    return engine.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

INSTANTIATE_TEST_SUITE_P(, BaseSchema, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);
INSTANTIATE_TEST_SUITE_P(, MultiServerSchema, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

void CDatabaseFixture::Install(Engine engine, DatabaseKind kind) {
    if (engine == Engine::Sqlite) {
        m_home.emplace(CSettings().Set(GK_DB_CASE, static_cast<std::int32_t>(kind)));
    } else {
        m_home.emplace(m_cluster.emplace().Settings(kind == DatabaseKind::File ? DatabaseKind::SqlServer : kind));
    }
    Reopen();
}

void CDatabaseFixture::Reopen(const CSettings& changes) {
    m_connection.reset();
    changes.MergeInto(*m_home);
    m_db = m_connection.emplace();
    ASSERT_OK(GKDB_UseClock(m_db, &m_clock));
}

void CDatabaseFixture::Execute(const std::string& statement) const {
    CConnection(Profile(*m_home).main, {.autoCommit = true}).Query({statement});
}

std::string CDatabaseFixture::SelectText(const std::string& statement) const {
    const CConnection connection(Profile(*m_home).main);
    CStatement row = connection.Query({statement});
    return row.Next() ? row.ReadText() : "no row";
}

std::string CDatabaseFixture::TraceText(const std::string& name) const {
    return ReadFile(m_home->File("traces") / name).value_or("");
}

void CDatabaseFixture::AddUser(const GKDB_USERREGINFO& record) const {
    EXPECT_OK(GKDB_RegisterUserInfo(m_db, &record, nullptr, kCommit));
}

void CDatabaseFixture::AddTerminal(std::int32_t nodeid, std::string_view name, NodeStatus status) const {
    const GKDB_NODEINFO node = {.nodeid = nodeid, .nodename = FixedText<51>(name), .status = status};
    EXPECT_OK(GKDB_RegisterNodeInfo(m_db, &node, nullptr, kCommit));
}

bool CDatabaseFixture::HasUser(const char* userid) const {
    std::int32_t exists = -1;
    EXPECT_OK(GKDB_CheckUserExist(m_db, userid, kAnyNode, &exists, nullptr));
    return exists == 1;
}

Path FileDatabase::CopyBeforeFirstUser() const {
    const Path copy = m_home->File("copy.db");
    EXPECT_OK(GKDB_BackupDatabase(m_db, copy.c_str(), nullptr));
    const GKDB_USERREGINFO first = NewUser("0001");
    EXPECT_OK(GKDB_RegisterUserInfo(m_db, &first, nullptr, kCommit));
    return copy;
}

GKDB_USERREGINFO NewUser(std::string_view userid, std::string_view name) {
    GKDB_USERREGINFO record;
    record.user.userid = userid;
    record.user.username = name;
    record.user.privilege = kUserPrivilege;
    record.user.authtype = static_cast<std::int32_t>(AuthType::Password);
    record.user.password = "sesame123";
    record.user.regdate = At(2020, 1, 1);
    record.user.expdate = At(2030, 1, 1);
    return record;
}

}  // namespace gk::db
