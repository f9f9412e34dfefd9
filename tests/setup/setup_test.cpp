#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/process.h"
#include "protocol/setting_names.h"
#include "testkit/base/temp_home.h"
#include "testkit/base/wait.h"
#include "testkit/database/open_database.h"
#include "testkit/database/postgres_cluster.h"

namespace gk::setup {
namespace {

namespace fs = std::filesystem;
using namespace db;
using testing::HasSubstr;

class SetupProgram : public testing::Test {
protected:
    SetupProgram() { setenv("GK_HOME", m_home.Root().c_str(), 1); }

    int Run(const std::vector<std::string>& arguments = {}) {
        const Path output = m_folder.File("output.txt");
        fs::remove(output);
        CProcess process =
            CProcess::Start({.program = ProgramFolder() / "GKSetup", .arguments = arguments, .output = output});
        EXPECT_TRUE(process.Wait(testkit::kPatience));
        m_output = ReadFile(output).value_or("");
        return process.ExitCode().value_or(-1);
    }

    std::map<Path, std::string> Files() const {
        std::map<Path, std::string> files;
        for (const Path& file : fs::directory_iterator(m_home.Root())) {
            if (fs::is_regular_file(file)) files[file.filename()] = ReadFile(file).value_or("");
        }
        return files;
    }

    testkit::CTempHome m_folder;
    CHome m_home{m_folder.File("home")};
    std::string m_output;
};

TEST_F(SetupProgram, MakesAPrivateHomeThatIsReadyForAFirstRunAndThenLeavesItAlone) {
    ASSERT_EQ(Run(), 0) << m_output;
    EXPECT_EQ(fs::status(m_home.Root()).permissions(), fs::perms::owner_all);
    const auto files = Files();
    EXPECT_EQ(files.size(), 5U);
    EXPECT_NE(files.at("classes.toml").find("GKPortiva.Portiva"), std::string::npos);
    for (const auto& [name, content] : files) {
        EXPECT_EQ(fs::status(m_home.File(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
    }
    ASSERT_EQ(Run(), 0) << m_output;
    EXPECT_TRUE(Files() == files);

    const testkit::COpenDatabase database;
    GKDB_SERVEROPTION option;
    ASSERT_EQ(GKDB_GetServerOption(database, &option, nullptr), kOk);
    EXPECT_EQ(option.useridlen, 4);
    EXPECT_EQ(option.backup_cycle, 1);
    EXPECT_EQ(option.use_autobackup, 0);
}

TEST_F(SetupProgram, ReplacesALostKeyOnlyWhileNothingIsSealedUnderIt) {
    const Path key = m_home.File(GK_DB_KEY_FILE.fallback);
    ASSERT_EQ(Run(), 0) << m_output;
    fs::remove(key);
    ASSERT_EQ(Run(), 0) << m_output;

    const GKDB_USERREGINFO record = {
        {.userid = FixedText<16>("0001"), .privilege = 1, .authtype = 2, .password = FixedText<10>("secret")}};
    ASSERT_EQ(GKDB_RegisterUserInfo(testkit::COpenDatabase(), &record, nullptr, kCommit), kOk);
    fs::remove(key);
    EXPECT_EQ(Run(), 1);
    EXPECT_THAT(m_output, HasSubstr(key.string() + " is missing"));
    EXPECT_FALSE(fs::exists(key));
}

TEST_F(SetupProgram, ExplainsItselfWithoutTouchingTheHome) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_THAT(m_output, HasSubstr("Usage: GKSetup"));
    EXPECT_EQ(Run({"--bogus"}), 2);
    EXPECT_THAT(m_output, HasSubstr("Usage: GKSetup"));
    EXPECT_FALSE(fs::exists(m_home.Root()));
}

TEST_F(SetupProgram, LeavesAHomeThatOthersMayChangeAlone) {
    fs::create_directory(m_home.Root());
    fs::permissions(m_home.Root(), fs::perms::all);
    EXPECT_EQ(Run(), 1);
    EXPECT_THAT(m_output, HasSubstr("another user may write"));
    EXPECT_TRUE(fs::is_empty(m_home.Root()));
}

TEST_F(SetupProgram, CreatesASchemaOnADatabaseServerOnce) {
    testkit::CPostgresCluster cluster;
    cluster.Settings(DatabaseKind::MultiServer).MergeInto(m_home);
    EXPECT_EQ(Run({"--schema", "base", "--servers", "3"}), 2);
    EXPECT_EQ(Run({"--schema", "multi-server", "--source", "nowhere"}), 1);
    EXPECT_THAT(m_output, HasSubstr("Cannot open the database nowhere"));

    ASSERT_EQ(Run({"--schema", "multi-server", "--servers", "3"}), 0) << m_output;
    ASSERT_EQ(Run({"--schema", "multi-server", "--servers", "5"}), 0) << m_output;
    std::int32_t servers = 0;
    EXPECT_EQ(GKDB_GetServerCount(testkit::COpenDatabase(), &servers, nullptr), kOk);
    EXPECT_EQ(servers, 3);
}

}  // namespace
}  // namespace gk::setup
