#include <filesystem>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/file.h"
#include "protocol/setting_names.h"
#include "testkit/base/wait.h"
#include "testkit/console/sample_requests.h"
#include "tests/system/operator_site.h"

namespace gk::testkit {
namespace {

namespace fs = std::filesystem;

/// A folder beside the home, gone with the test.
class COutsideFolder {
public:
    COutsideFolder() : m_path(fs::temp_directory_path() / fmt::format("gk-outside-{}", getpid())) {
        fs::create_directories(m_path / "listed");
        fs::create_directories(m_path / "listed-not");
    }
    ~COutsideFolder() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }

    const Path& Root() const { return m_path; }

private:
    Path m_path;
};

/// An operator with the log-view right or the system right has the server write only into its output folders, however
/// the path gets out of them.
TEST(OutputFolders, AConsoleHasTheServerWriteOnlyIntoTheOutputFolders) {
    const COutsideFolder outside;
    COperatorSite site(CSettings().Set(GK_OUTPUT_FOLDERS, (outside.Root() / "listed/").string() + ":shared"));
    site.AddOperator("0005", {.system_function = static_cast<std::uint32_t>(Right::Administer)});
    site.AddOperator("0006", {.log_function = static_cast<std::uint32_t>(Right::LoginLog)});
    site.Start();
    CRawConsole backups = site.LogIn("0005");
    CRawConsole exports = site.LogIn("0006");

    const CHome& home = site.Home();
    const Path ownBackups = home.Folder("backups");
    const Path shared = home.Folder("shared");
    fs::create_directory_symlink(outside.Root(), ownBackups / "away");
    fs::create_symlink(outside.Root() / "file", ownBackups / "escape.db");

    const std::pair<Path, bool> cases[] = {
        {ownBackups / "copy.db", true},
        {home.File("textlogs/copy.db"), true},
        {outside.Root() / "listed/copy.db", true},
        {shared / "copy.db", true},
        {outside.Root() / "copy.db", false},
        {outside.Root() / "listed-not/copy.db", false},
        {home.File("copy.db"), false},
        {ownBackups / "../copy.db", false},
        {ownBackups / "away/copy.db", false},
        {ownBackups / "escape.db", false},
    };
    for (const auto& [target, allowed] : cases) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(backups.Ask(PVREQ_MANUAL_BACKUP, target.string()).result,
                  allowed ? kOk : GKSERVER_ERROR_INVALIDBACKUPPATH);
        EXPECT_EQ(fs::exists(target), allowed);
        Path exported = target;  // Beside the backup, which no export may replace.
        if (allowed) exported.replace_extension(".txt");
        for (const bool perDay : {false, true}) {
            EXPECT_EQ(exports.Ask(PVREQ_SAVE_TEXT_LOG, exported.string(), EveryLoginEvent(), perDay).result,
                      allowed ? kOk : GKSERVER_ERROR_INVALIDLOGTEXT);
        }
    }
    EXPECT_FALSE(fs::exists(outside.Root() / "file"));
}

/// An operator who may only read the access log must not destroy the backups with an export; exports he may replace.
TEST(OutputFolders, AnExportReplacesNoBackup) {
    COperatorSite site;
    site.AddOperator("0005", {.system_function = static_cast<std::uint32_t>(Right::Administer)});
    site.AddOperator("0006", {.log_function = static_cast<std::uint32_t>(Right::LoginLog)});
    site.Start();
    const Path backup = site.Home().Folder("backups") / "monday.db";
    ASSERT_EQ(site.LogIn("0005").Ask(PVREQ_MANUAL_BACKUP, backup.string()).result, kOk);
    const std::optional<std::string> before = ReadFile(backup);
    CRawConsole exports = site.LogIn("0006");

    EXPECT_EQ(exports.Ask(PVREQ_SAVE_TEXT_LOG, backup.string(), EveryLoginEvent(), false).result,
              GKSERVER_ERROR_INVALIDLOGTEXT);
    EXPECT_EQ(ReadFile(backup), before);

    const Path text = site.Home().Folder("textlogs") / "access.txt";
    EXPECT_EQ(exports.Ask(PVREQ_SAVE_TEXT_LOG, text.string(), EveryLoginEvent(), false).result, kOk);
    EXPECT_EQ(exports.Ask(PVREQ_SAVE_TEXT_LOG, text.string(), EveryLoginEvent(), false).result, kOk);
}

/// The options' backup and text log are written by the server on its own, every day and at every access, so the
/// manager has them written only into the output folders too.
TEST(OutputFolders, TheOptionsBackupAndTextLogStayInTheOutputFolders) {
    const COutsideFolder outside;
    COperatorSite site(CSettings().Set(GK_OUTPUT_FOLDERS, (outside.Root() / "listed").string()));
    site.RegisterTerminal({.node = 1});
    site.Start();
    CRawConsole manager = site.LogInAsManager();
    const auto options = manager.Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>();
    const Path textLogs = site.Home().Folder("textlogs");
    const Path backups = site.Home().Folder("backups");

    const auto set = [&](const Path& backup, const Path& textLog, LogTextMode mode) {
        GKDB_SERVEROPTION wanted = options;
        wanted.use_autobackup = 1;
        wanted.backup_path = backup.string();
        wanted.use_autologtext = mode;
        wanted.logtext_path = textLog.string();
        return manager.Ask(PVREQ_SET_SYSTEM_OPTION, wanted).result;
    };
    const struct {
        Path backup;
        Path textLog;
        ResultCode result;
        LogTextMode mode = LogTextMode::OneFile;
    } cases[] = {
        {backups / "daily.db", "/proc/self/environ", GKSERVER_ERROR_INVALIDLOGTEXT},
        {backups / "daily.db", outside.Root() / "access.txt", GKSERVER_ERROR_INVALIDLOGTEXT},
        {backups / "daily.db", textLogs / "../access.txt", GKSERVER_ERROR_INVALIDLOGTEXT},
        {backups / "daily.db", "textlogs/access.txt", GKSERVER_ERROR_INVALIDLOGTEXT},
        {backups / "daily.db", textLogs / "", GKSERVER_ERROR_INVALIDLOGTEXT},
        {"/dev/null", textLogs / "access.txt", GKSERVER_ERROR_INVALIDBACKUPPATH},
        {backups / "", textLogs / "access.txt", GKSERVER_ERROR_INVALIDBACKUPPATH},
        {outside.Root() / "daily.db", textLogs / "access.txt", GKSERVER_ERROR_INVALIDBACKUPPATH},
        {site.Home().File("daily.db"), textLogs / "access.txt", GKSERVER_ERROR_INVALIDBACKUPPATH},
        {textLogs / "access.txt", textLogs / "access.txt", GKSERVER_ERROR_INVALIDBACKUPPATH},
        {outside.Root() / "listed/daily.db", outside.Root() / "listed/access.txt", kOk},
        // A daily file's name is the path's without its extension, so these would lie beside the folder.
        {backups / "daily.db", textLogs / "abc", GKSERVER_ERROR_INVALIDLOGTEXT, LogTextMode::DailyFiles},
        {backups / "daily.db", textLogs / "a", GKSERVER_ERROR_INVALIDLOGTEXT, LogTextMode::DailyFiles},
        {backups / "daily.db", textLogs / "access.txt", kOk, LogTextMode::DailyFiles},
        {backups / "daily.db", textLogs / "access.txt", kOk},
    };
    for (const auto& [backup, textLog, result, mode] : cases) {
        SCOPED_TRACE(backup.string() + " " + textLog.string());
        EXPECT_EQ(set(backup, textLog, mode), result);
    }
    const auto stored = manager.Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>();
    EXPECT_EQ(stored.backup_path, (backups / "daily.db").string());
    EXPECT_EQ(stored.logtext_path, (textLogs / "access.txt").string());

    CVirtualTerminal& door = site.AddTerminal({.node = 1});
    ASSERT_EQ(door.UploadAccess(CSite::kManagerId, AuthRequestKind::Password), kOk);
    EXPECT_TRUE(Eventually([&] { return ReadFile(textLogs / "access.txt").has_value(); }));
    EXPECT_FALSE(fs::exists(outside.Root() / "access.txt"));
}

/// The server appends to the options' text log for as long as they stand, so the bound holds at each line, and not only
/// when the path is stored: neither a link that takes the file's place afterwards, nor a folder that the settings no
/// longer list, has it write outside the output folders.
TEST(OutputFolders, TheOptionsTextLogStaysInTheOutputFoldersAfterItIsStored) {
    const COutsideFolder outside;
    const Path listed = outside.Root() / "listed";
    COperatorSite site(CSettings().Set(GK_OUTPUT_FOLDERS, listed.string()));
    site.RegisterTerminal({.node = 1});
    site.RegisterTerminal({.node = 2});
    site.RegisterTerminal({.node = 3});
    site.Start();
    {
        CRawConsole manager = site.LogInAsManager();
        auto wanted = manager.Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>();
        wanted.use_autologtext = LogTextMode::OneFile;
        wanted.logtext_path = (listed / "access.txt").string();
        ASSERT_EQ(manager.Ask(PVREQ_SET_SYSTEM_OPTION, wanted).result, kOk);
    }
    const auto upload = [&](NodeId node, std::size_t rows) {
        CVirtualTerminal& door = site.AddTerminal({.node = node});
        ASSERT_EQ(door.UploadAccess(CSite::kManagerId, AuthRequestKind::Password), kOk);
        ASSERT_TRUE(Eventually([&] { return site.AccessLog().size() == rows; }));
    };

    // Where it is stored, the line is written.
    upload(1, 1);
    ASSERT_TRUE(
        Eventually([&] { return fs::exists(listed / "access.txt") && fs::file_size(listed / "access.txt") > 0; }));
    fs::remove(listed / "access.txt");

    const Path elsewhere = outside.Root() / "listed-not" / "stolen.txt";
    fs::create_symlink(elsewhere, listed / "access.txt");
    upload(2, 2);
    EXPECT_FALSE(fs::exists(elsewhere)) << "through a link";

    site.Stop();
    fs::remove(listed / "access.txt");
    CSettings().Set(GK_OUTPUT_FOLDERS, "").MergeInto(site.Home());
    site.Start();
    upload(3, 3);
    EXPECT_FALSE(fs::exists(listed / "access.txt")) << "in a folder no longer listed";
}

}  // namespace
}  // namespace gk::testkit
