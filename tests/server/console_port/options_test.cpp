#include "platform/process.h"
#include "protocol/version.h"
#include "server/access/timezone_store.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

namespace fs = std::filesystem;

TEST_F(ConsolePortTest, OptionsAreCheckedBeforeAnythingIsStored) {
    using Options = GKDB_SERVEROPTION;
    m_site.AddUser({.id = "0002", .links = {{1, kLinked}}});
    const Options before = this->Options();
    const std::pair<void (*)(Options&), ResultCode> cases[] = {
        {[](Options& o) { o.use_autobackup = 1, o.backup_path = "relative.db"; }, GKSERVER_ERROR_INVALIDBACKUPPATH},
        {[](Options& o) { o.use_autologtext = LogTextMode::DailyFiles, o.logtext_path = "/dev/null"; },
         GKSERVER_ERROR_INVALIDLOGTEXT},
        {[](Options& o) { o.useridlen = 3; }, GKSERVER_ERROR_INVALIDUSERIDLEN},
        {[](Options& o) { o.useridlen = 16; }, GKSERVER_ERROR_INVALIDUSERIDLEN},
        {[](Options& o) { o.useridlen = 5; }, GKSERVER_ERROR_NODEUSERNOTEMPTY},
        {[](Options& o) { o.fingercnt = 3; }, GKSERVER_ERROR_INVALIDFINGERCNT},
        {[](Options& o) { o.fingercnt = 1; }, GKSERVER_ERROR_INVALIDFINGERCNT_2},
        {[](Options& o) { o.backup_cycle = 0; }, GKSERVER_ERROR_INVALIDBACKUPCYCLE},
        {[](Options& o) { o.backup_time = 24; }, GKSERVER_ERROR_INVALIDBACKUPTIME},
        {[](Options& o) { o.identify_timeout = 1; }, GKSERVER_ERROR_INVALIDIDENTIFYTIMEOUT},
        {[](Options& o) { o.backup_path = "/unused", o.logtext_path = "/unused"; }, kOk},
    };
    for (const auto& [change, result] : cases) {
        Options wanted = before;
        change(wanted);
        EXPECT_EQ(m_console.Ask(PVREQ_SET_SYSTEM_OPTION, wanted).result, result);
        EXPECT_EQ(ToHex(AsBytes(this->Options())), ToHex(AsBytes(before)));
        EXPECT_EQ(SystemLog().back().result, result);
    }
}

TEST_F(ConsolePortTest, LongerIdsRestartAServerThatHasUsers) {
    GKDB_SERVEROPTION options = Options();
    options.useridlen = 6;
    options.identify_timeout = 9;
    ASSERT_EQ(m_console.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, kOk);
    ASSERT_TRUE(m_console.Sync());
    m_clock.Advance(1s);
    ASSERT_TRUE(Eventually([&] { return m_site.StartCount() == 2; }));

    CRawConsole console = Connect();
    ASSERT_TRUE(console.LogIn("000100", CSite::kManagerPassword));
    EXPECT_EQ(console.Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>().identify_timeout, 9);
    options.useridlen = 5;
    EXPECT_EQ(console.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, GKSERVER_ERROR_INVALIDUSERIDLEN_2);
}

TEST(FirstRunOptionsTest, AnotherFingerCountDropsTheTerminalsOfAServerWithoutUsers) {
    CSite site;
    const CVirtualTerminal& door = site.AddTerminal();
    CRawConsole installer(site.ConsolePort());
    ASSERT_EQ(installer.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_USERNOTFOUND);
    auto options = installer.Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>();
    options.fingercnt = 1;
    ASSERT_EQ(installer.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, kOk);
    EXPECT_TRUE(Eventually([&] { return !door.IsConnected(); }));
}

TEST_F(ConsolePortTest, NoOutputReplacesTheServersOwnFilesOrAnythingButAFile) {
    const CHome& home = m_site.Home();
    const Path database = home.File(GK_DB_FILE.fallback);
    fs::create_symlink(database, home.File("symbolic"));
    fs::create_symlink(home.File("missing"), home.File("dangling"));
    fs::create_hard_link(CSettings::File(home), home.File("hard"));
    fs::create_directory_symlink(home.Root(), home.File("loop"));
    for (const Path& target : {database, Path(database.string() + "-wal"), home.File(GK_DB_LOG_FILE.fallback),
                               home.File(GK_DB_KEY_FILE.fallback), CSettings::File(home), home.File("symbolic"),
                               home.File("dangling"), home.File("hard"), home.File("loop/run/../settings.toml"),
                               home.File("run/server.lock"), ProgramFolder() / "GKServer", home.Root(),
                               home.File("no/such/folder"), Path("/dev/null"), Path("relative"), Path()}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(m_console.Ask(PVREQ_MANUAL_BACKUP, target.string()).result, GKSERVER_ERROR_INVALIDBACKUPPATH);
        EXPECT_EQ(m_console.Ask(PVREQ_SAVE_TEXT_LOG, target.string(), EveryLoginEvent(), false).result,
                  GKSERVER_ERROR_INVALIDLOGTEXT);
    }

    const Path backup = home.Folder("backups") / "backup.db";
    ReplaceFile(backup, "last week's");
    EXPECT_EQ(m_console.Ask(PVREQ_MANUAL_BACKUP, backup.string()).result, kOk);
    EXPECT_THAT(ReadFile(backup).value(), testing::HasSubstr("Manager"));
}

/// The server's own text log, in either of its forms, is no export's or backup's to replace; a file beside it is.
TEST_F(ConsolePortTest, NoExportReplacesTheServersTextLog) {
    const Path folder = m_site.Home().Folder("textlogs");
    CVirtualTerminal& door = m_site.AddTerminal();
    ASSERT_EQ(door.UploadAccess(CSite::kManagerId, AuthRequestKind::Password), kOk);
    GKDB_SERVEROPTION options = Options();
    options.use_autologtext = LogTextMode::DailyFiles;
    options.logtext_path = (folder / "access.txt").string();
    ASSERT_EQ(m_console.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, kOk);

    const std::pair<Path, ResultCode> cases[] = {
        {folder / "access.txt", GKSERVER_ERROR_INVALIDLOGTEXT},
        {folder / "access20260113.txt", GKSERVER_ERROR_INVALIDLOGTEXT},
        {folder / "access20260113.log", GKSERVER_ERROR_INVALIDLOGTEXT},
        {folder / "../textlogs/access20260114.txt", GKSERVER_ERROR_INVALIDLOGTEXT},
        {folder / "access_20260113.txt", kOk},
        {folder / "access2026.txt", kOk},
        {folder / "other.txt", kOk},
    };
    for (const auto& [target, result] : cases) {
        SCOPED_TRACE(target.string());
        ReplaceFile(target, "kept");
        EXPECT_EQ(m_console.Ask(PVREQ_SAVE_TEXT_LOG, target.string(), EveryLoginEvent(), false).result, result);
        EXPECT_EQ(ReadFile(target) == "kept", result != kOk);

        ReplaceFile(target, "kept");
        const ResultCode backup = result == kOk ? kOk : GKSERVER_ERROR_INVALIDBACKUPPATH;
        EXPECT_EQ(m_console.Ask(PVREQ_MANUAL_BACKUP, target.string()).result, backup);
        EXPECT_EQ(ReadFile(target) == "kept", backup != kOk);
    }
}

msg::CNetMessage StoreTimezones(std::uint32_t count, std::size_t entriesSent, std::uint32_t hours) {
    msg::CNetMessage request = CRawConsole::Compose(PVREQ_SET_TIMEZONE, kServerNode, count);
    GKTimezone2 entry;
    entry.rows.fill({.hours = hours, .secondWord = 7});
    for (std::size_t sent = 0; sent < entriesSent; ++sent) {
        request.AddRecord(entry);
    }
    return request.AddNumber(1).AddRecord(GKHolidayList());
}

TEST_F(ConsolePortTest, ATimezoneSetNeedsTheEntriesThatItAnnounces) {
    const struct {
        std::uint32_t count;
        std::uint32_t sent;
        bool stored;
    } cases[] = {{16, 16, true}, {3, 3, true},  {3, 16, true},  {0, 0, false},
                 {0, 16, false}, {4, 3, false}, {17, 17, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.count) + " of " + std::to_string(each.sent));
        const std::uint32_t revision = m_site.Services().timezones.Revision();
        EXPECT_EQ(m_console.Ask(StoreTimezones(each.count, each.sent, 0xFF)).result,
                  each.stored ? kOk : GKSERVER_ERROR_TIMEZONEFILE);
        EXPECT_THAT(m_console.Ask(PVREQ_GET_TIMEZONE, kServerNode).Numbers(),
                    ElementsAre(kOk, revision + each.stored, 16, 16));
    }
}

TEST_F(ConsolePortTest, WhatCouldNotBeStoredDoesNotComeIntoForce) {
    m_site.AddTerminal();
    GKDB_SERVEROPTION options = Options();
    options.logage = 5;
    const GKTimezoneTable2 before = m_site.Services().timezones.Timezones();
    m_site.ExecuteSql("CREATE TRIGGER refuse BEFORE UPDATE ON HVGK_SYSTEM BEGIN SELECT RAISE(ABORT, 'no'); END");

    EXPECT_NE(m_console.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, kOk);
    EXPECT_NE(m_console.Ask(StoreTimezones(16, 16, 0)).result, kOk);
    EXPECT_NE(Options().logage, options.logage);
    EXPECT_EQ(m_site.Services().timezones.Timezones(), before);
    EXPECT_FALSE(Node(1).status_ext & kNodeFlagTimezonesDiffer);
}

TEST_F(ConsolePortTest, EachTerminalIsOutOfDateUntilItGetsTheNewSetInItsOwnForm) {
    m_site.AddTerminal({.node = 1, .loginForm = LoginForm::First});
    m_site.AddTerminal({.node = 2});
    ASSERT_EQ(m_console.Ask(StoreTimezones(16, 16, 0xF00)).result, kOk);
    ASSERT_EQ(m_console.Ask(PVREQ_SET_TIMEZONE, 1).result, kOk);
    EXPECT_FALSE(Node(1).status_ext & kNodeFlagTimezonesDiffer);
    EXPECT_TRUE(Node(2).status_ext & kNodeFlagTimezonesDiffer);
    EXPECT_FALSE(Node(3).status_ext & kNodeFlagTimezonesDiffer);

    ASSERT_EQ(m_console.Ask(PVREQ_SET_TIMEZONE, 2).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_GET_TIMEZONE, 1).First<GKTimezone2>().rows[3], (GKTimezoneRow{0xF00, 0}));
    EXPECT_EQ(m_console.Ask(PVREQ_GET_TIMEZONE, 2).First<GKTimezone2>().rows[3], (GKTimezoneRow{0xF00, 7}));
}

TEST_F(ConsolePortTest, TheMinuteTableGoesOnlyToFirmwareThatKnowsIt) {
    GKTZMinuteTable table;
    table.limits[0][0][8] = 30;
    ASSERT_EQ(m_console.Ask(PVREQ_SET_TZ_MINUTE_SET, kServerNode, table).result, kOk);
    NodeId node = 0;
    for (const auto& [firmware, knows] : std::map<std::uint16_t, bool>{{2599, true}, {2600, false}, {2620, true}}) {
        const CVirtualTerminal& door =
            m_site.AddTerminal({.node = ++node, .hardwareType = 4, .firmwareVersion = firmware});
        EXPECT_EQ(m_console.Ask(PVREQ_SET_TZ_MINUTE_SET, node).result, kOk);
        EXPECT_EQ(m_console.Ask(PVREQ_GET_TZ_MINUTE_SET, node).First<GKTZMinuteTable>().limits[0][0][8],
                  knows ? 30 : 0);
        EXPECT_EQ(door.Commands().size(), knows ? 2U : 0U);
    }
}

}  // namespace
}  // namespace gk::server::console_port
