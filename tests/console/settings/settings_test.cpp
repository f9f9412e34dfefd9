// The options sheet, clicked through against the real server.

#include <fstream>

#include <QDateEdit>
#include <QFileDialog>
#include <QSpinBox>
#include <QTreeWidget>

#include "console/settings/option_sheet.h"
#include "console/shell/forms/path_edit.h"
#include "console/shell/session/local_settings.h"
#include "console/shell/session/server_session.h"
#include "platform/process.h"
#include "protocol/setting_names.h"
#include "server/core/options.h"
#include "testkit/base/manual_clock.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

const char* const kNoWayBack = "These settings cannot be set back to small value. Do you want to continue?";
const char* const kIdsChange =
    "If the userid-length is updated, all previous user ids are automatically changed like following.\n(ex: 4 digit "
    "-> 8 digit / 1234 -> 12340000)";
const char* const kRestart =
    "If initial informaiton is updated, all server connections are closed and the server is restarted "
    "automatically.\nDo you want to continue?";

void ShowPage(const QWidget& sheet, const QString& caption) {
    auto& tree = Find<QTreeWidget>(sheet);
    const auto items = tree.findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    tree.setCurrentItem(items.front());
}

QStringList PageCaptions(const QWidget& sheet) {
    const auto& tree = Find<QTreeWidget>(sheet);
    QStringList captions;
    for (int item = 0; item < tree.topLevelItemCount(); ++item) {
        captions.append(tree.topLevelItem(item)->text(0));
    }
    return captions;
}

void SetNumber(const QWidget& sheet, const QString& label, int value) {
    Field<QSpinBox>(sheet, label).setValue(value);
}

/// The clock must outlive the site.
struct WithClock {
    CManualClock m_clock{At(2024, 3, 4, 12, 0, 0)};
};

class OptionSheet : protected WithClock, public CScreenTest {
protected:
    explicit OptionSheet(const std::function<void(GKDB_SERVEROPTION&)>& options = {})
        : CScreenTest({.clock = &m_clock, .options = options}) {}

    void Start(int edition = 0, std::string_view operatorId = CSite::kManagerId) {
        m_console.emplace(m_site, ConsoleSetup{.edition = edition, .clock = &m_clock});
        m_console->LogIn(operatorId);
    }

    /// Opens the sheet and plays the operator in it.
    void InSheet(const std::function<void(COptionSheet&)>& script) {
        if (!m_console) Start();
        In<COptionSheet>("&Settings...", script);
    }

    /// As the server has them now.
    GKDB_SERVEROPTION ServerOptions() const { return m_site.Services().options.Get(); }

    std::size_t OptionUpdates() const {
        return std::ranges::count(m_site.SystemLog(), SystemAction::OptionsUpdated, &GKDB_SYSLOGLISTROW::logaction);
    }
};

class GrowingOptions : public OptionSheet {
protected:
    GrowingOptions() : OptionSheet([](GKDB_SERVEROPTION& options) { options.fingercnt = 1; }) {
        m_site.AddUser({.id = "0002"});
    }
};

TEST_F(GrowingOptions, LongerIdsAreConfirmedThreeTimesBeforeTheServerTakesThem) {
    InSheet([&](COptionSheet& sheet) {
        EXPECT_THAT(PageCaptions(sheet), ElementsAre("Options", "Backups", "Portiva"));
        auto& idLength = Field<QSpinBox>(sheet, "Length of user ID: (4~15)");
        EXPECT_EQ(idLength.minimum(), 4);
        SaveScreenshot(sheet, "settings-options");
        idLength.setValue(8);
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());

        Messages().WillAnswer(ui::Answer::No);
        ExpectRefusal(sheet, "Apply", kNoWayBack);
        EXPECT_EQ(sheet.focusWidget(), &idLength);
        EXPECT_EQ(OptionUpdates(), 0);

        Messages().WillAnswer(ui::Answer::Yes);
        Messages().WillAnswer(ui::Answer::Yes);
        Click(sheet, "Apply");
        EXPECT_THAT(Messages().Take(), ElementsAre(kNoWayBack, kIdsChange, kRestart));
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        EXPECT_EQ(idLength.minimum(), 8);
        Click(sheet, "Cancel");
    });
    EXPECT_TRUE(RunUntil([&] { return ServerOptions().useridlen == 8; }));
}

TEST_F(GrowingOptions, AGrowingFingerCountStillHasTheLogAgeChecked) {
    const int logAge = ServerOptions().logage;
    InSheet([&](COptionSheet& sheet) {
        SetNumber(sheet, "Max of fingerprints: (1~2)", 2);
        auto& deleteLogs = Button(sheet, "Delete logs older than following days");
        if (!deleteLogs.isChecked()) deleteLogs.click();
        SetNumber(sheet, "Duration (1~1000 days):", 0);
        ExpectRefusal(sheet, "OK", "Please enter a number from 1 to 1000 for log expire days.");
        EXPECT_EQ(FieldText(sheet, "Duration (1~1000 days):"), "90");
        Click(sheet, "Cancel");
    });
    EXPECT_EQ(ServerOptions().logage, logAge);
    EXPECT_EQ(OptionUpdates(), 0);
}

TEST_F(OptionSheet, UsersOnTerminalsKeepTheInitialInformation) {
    m_site.AddUser({.id = "0002", .links = {{3, kLinked}}});
    InSheet([&](COptionSheet& sheet) {
        SetNumber(sheet, "Length of user ID: (4~15)", 5);
        EXPECT_THAT(Messages().Take(),
                    ElementsAre("You can change the initial informaiton only if no users are included on terminals."));
        EXPECT_EQ(FieldText(sheet, "Length of user ID: (4~15)"), "4");
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        Click(sheet, "OK");
    });
    EXPECT_EQ(ServerOptions().useridlen, 4);
}

TEST_F(OptionSheet, BackupPathsAreAbsoluteAndOutsideTheProgram) {
    const std::string inProgram = (ProgramFolder() / "copy.mdb").string();
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Backups");
        SaveScreenshot(sheet, "settings-backups");
        Click(sheet, "Use auto database backup");
        QLineEdit& location = Field<CPathEdit>(sheet, "Location: ").Edit();
        // Both paths are chosen through their buttons, never typed.
        const QString before = location.text();
        location.setFocus();
        Type(location, "x");
        EXPECT_EQ(location.text(), before);
        EXPECT_TRUE(Field<CPathEdit>(sheet, "Log file path: ").Edit().isReadOnly());
        location.clear();
        // The cycle is checked before the path.
        SetNumber(sheet, "Backup cycle (1~1000 days): ", 0);
        ExpectRefusal(sheet, "Apply", "Please enter a number from 1 to 1000 for backup cycle.");
        EXPECT_EQ(FieldText(sheet, "Backup cycle (1~1000 days): "), "1");

        location.setText(QString::fromStdString(inProgram));
        Click(sheet, "Apply");
        EXPECT_THAT(Messages().Take().join("").toStdString(), testing::StartsWith("Invalid backup path location.\n\n"));
        EXPECT_EQ(sheet.focusWidget(), &location);
        EXPECT_EQ(location.selectedText(), location.text());

        ShowPage(sheet, "Options");
        location.setText("copy.mdb");
        // Sent, it would have been refused as the one before.
        ExpectRefusal(sheet, "Apply", "Please enter the file path.");
        EXPECT_EQ(sheet.focusWidget(), &location);
        Click(sheet, "Cancel");
    });
    EXPECT_EQ(ServerOptions().use_autobackup, 0);
}

TEST_F(OptionSheet, TheConsolesOwnValuesAreCheckedBeforeAnythingIsSent) {
    const auto stored = [&](const NumberSetting& setting) { return CSettings::Load(m_site.Home()).Get(setting); };
    const int count = stored(GK_LOG_MAXCOUNT);
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Portiva");
        SaveScreenshot(sheet, "settings-portiva");
        SetNumber(sheet, "Max log list count: (100~30000)", 99);
        Click(sheet, "Enable Control Gate Function");
        ExpectRefusal(sheet, "OK", "Please enter a number from 100 to 30000 for max log list count.");
        EXPECT_EQ(FieldText(sheet, "Max log list count: (100~30000)"), "1000");
        EXPECT_EQ(OptionUpdates(), 0);
        EXPECT_EQ(stored(GK_LOG_MAXCOUNT), count);
        // The box is in effect at once, and reaches the file with the next save.
        EXPECT_TRUE(m_console->Context().settings.gateControl);
        EXPECT_EQ(stored(GK_GATE_CONTROL), 0);

        SetNumber(sheet, "Max log list count: (100~30000)", 30000);
        SetNumber(sheet, "Enter timeout between the Portiva and server.", 60);
        Click(sheet, "OK");
    });
    EXPECT_EQ(stored(GK_LOG_MAXCOUNT), 30000);
    EXPECT_EQ(stored(GK_TIMEOUT), 60);
    EXPECT_EQ(stored(GK_GATE_CONTROL), 1);
    EXPECT_EQ(m_console->Context().session.Connection().timeoutSeconds, 60);
    EXPECT_TRUE(RunUntil([&] { return OptionUpdates() == 1; }));
}

// Only a manager changes the server's options; any operator keeps his console's own settings.
TEST_F(OptionSheet, AnotherOperatorSavesTheConsolesOwnValuesAndIsRefusedTheServers) {
    {
        CSiteClient manager(m_site);
        const std::int32_t clerk = manager.AddPrivilege({.user = kAllFunctions, .log = kAllFunctions});
        manager.AddUser({.id = "0002", .password = std::string(CSite::kManagerPassword), .privilege = clerk});
    }
    const GKDB_SERVEROPTION before = ServerOptions();
    Start(0, "0002");
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Backups");
        ShowPage(sheet, "Portiva");
        SetNumber(sheet, "Max log list count: (100~30000)", 2000);
        Click(sheet, "Apply");
        EXPECT_THAT(Messages().Take(), testing::IsEmpty());
        EXPECT_EQ(CSettings::Load(m_site.Home()).Get(GK_LOG_MAXCOUNT), 2000);

        ShowPage(sheet, "Options");
        SetNumber(sheet, "1:1 Security level: (1~9)", before.sl_verify == 9 ? 8 : 9);
        ExpectRefusal(sheet, "OK",
                      "you don't have the privilege about this function. \n\nPlease ask the system administrator.");
        EXPECT_TRUE(sheet.isVisible());
        Click(sheet, "Cancel");
    });
    EXPECT_EQ(ServerOptions().sl_verify, before.sl_verify);
    EXPECT_EQ(OptionUpdates(), 0);
}

TEST_F(OptionSheet, TheLogModeAloneIsAChangeToApply) {
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Backups");
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        Click(sheet, "Save log in database");
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());
        Click(sheet, "Apply");
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        Click(sheet, "Cancel");
    });
    EXPECT_EQ(ServerOptions().use_autologtext, LogTextMode::LogDatabase);
}

class LogInDatabase : public OptionSheet {
protected:
    LogInDatabase()
        : OptionSheet([](GKDB_SERVEROPTION& options) { options.use_autologtext = LogTextMode::LogDatabase; }) {}
};

TEST_F(LogInDatabase, SqlServerInstallationsHaveNoBackupsAndSwitchThemOff) {
    Start(4);
    InSheet([&](COptionSheet& sheet) {
        EXPECT_THAT(PageCaptions(sheet), ElementsAre("Options", "Portiva"));
        Click(sheet, "OK");
    });
    EXPECT_EQ(ServerOptions().use_autologtext, LogTextMode::None);
    EXPECT_EQ(ServerOptions().use_autobackup, 0);
}

// Without the backups' page the sheet switches the file options off, which is no change of the operator's.
TEST_F(LogInDatabase, AnotherOperatorWithoutTheBackupsPageSavesTheConsolesOwnValues) {
    {
        CSiteClient manager(m_site);
        const std::int32_t clerk = manager.AddPrivilege({.user = kAllFunctions, .log = kAllFunctions});
        manager.AddUser({.id = "0002", .password = std::string(CSite::kManagerPassword), .privilege = clerk});
    }
    Start(4, "0002");
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Portiva");
        SetNumber(sheet, "Max log list count: (100~30000)", 2000);
        Click(sheet, "OK");
        EXPECT_THAT(Messages().Take(), testing::IsEmpty());
    });
    EXPECT_EQ(CSettings::Load(m_site.Home()).Get(GK_LOG_MAXCOUNT), 2000);
    EXPECT_EQ(ServerOptions().use_autologtext, LogTextMode::LogDatabase);
    EXPECT_EQ(OptionUpdates(), 0);
}

TEST_F(OptionSheet, ADatabaseServerBesideTheConsoleKeepsTheTextLogOnly) {
    Start(35);
    m_console->Context().settings.database = DatabaseKind::SqlServer;
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Backups");
        for (const char* const choice : {"Use auto database backup", "&Manual Backup...", "Save log in database"}) {
            EXPECT_FALSE(Button(sheet, choice).isEnabled()) << choice;
        }
        EXPECT_TRUE(Button(sheet, "Save log in text").isEnabled());
        Click(sheet, "Cancel");
    });
}

class HighApb : public OptionSheet {
protected:
    HighApb() : OptionSheet([](GKDB_SERVEROPTION& options) { options.apb_option = 1; }) {}
};

TEST_F(HighApb, TheHighLevelIsStoredOnlyWhenConfirmed) {
    InSheet([&](COptionSheet& sheet) {
        Click(sheet, "Low Level");
        Messages().WillAnswer(ui::Answer::No);
        Click(sheet, "High Level");
        EXPECT_EQ(Messages().Take().size(), 1);
        EXPECT_TRUE(Button(sheet, "Low Level").isChecked());
        EXPECT_EQ(sheet.focusWidget(), &Button(sheet, "Low Level"));
        Click(sheet, "OK");
    });
    EXPECT_EQ(ServerOptions().apb_option, 0);

    InSheet([&](COptionSheet& sheet) {
        Messages().WillAnswer(ui::Answer::Yes);
        Click(sheet, "High Level");
        EXPECT_EQ(Messages().Take().size(), 1);
        Click(sheet, "OK");
    });
    EXPECT_EQ(ServerOptions().apb_option, 1);
}

/// Plays the operator in the next file dialog: he names this file.
[[nodiscard]] CDialogScript WillChoose(const QString& path) {
    return WhenShown<QFileDialog>([path](QFileDialog& dialog) {
        Find<QLineEdit>(dialog, "fileNameEdit").setText(path);
        Click(dialog, "Save");
    });
}

TEST_F(OptionSheet, AManualBackupIsMadeAtOnceWhereTheServerMayWrite) {
    const std::filesystem::path copy = m_site.Home().Folder(CHome::kBackupFolder) / "copy.mdb";
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Backups");
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        {
            // The dialog opens in the folder where the server may write, and a name alone lands there.
            const auto files = WillChoose("copy.db");
            Click(sheet, "&Manual Backup...");
        }
        EXPECT_TRUE(std::filesystem::exists(copy));
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());

        const auto files = WillChoose(QString::fromStdString((ProgramFolder() / "copy.mdb").string()));
        Click(sheet, "&Manual Backup...");
        // The refusal names the folders that the server may write into.
        const QStringList refusals = Messages().Take();
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_THAT(refusals[0].toStdString(),
                    AllOf(HasSubstr("Invalid backup path location."),
                          HasSubstr("backups or textlogs folder of its home"), HasSubstr("GK_OUTPUT_FOLDERS")));
        Click(sheet, "Cancel");
    });
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "copy.mdb"));
}

/// Yesterday one access, today two.
class ManualLogSave : public OptionSheet {
protected:
    ManualLogSave() {
        m_site.AddUser({.id = "0002", .name = "Ann"});
        m_site.AddUser({.id = "0003", .name = "Bob"});
        CVirtualTerminal& door = m_site.AddTerminal({.node = 3, .clock = &m_clock});
        m_clock.Advance(-std::chrono::days(1));
        EXPECT_EQ(door.UploadAccess("0003", AuthRequestKind::Password, 0), kOk);
        m_clock.Advance(std::chrono::days(1));
        for (const char* user : {"0002", "0003"}) {
            EXPECT_EQ(door.UploadAccess(user, AuthRequestKind::Password, 0), kOk);
            m_clock.Advance(std::chrono::minutes(1));
        }
    }
};

TEST_F(ManualLogSave, DayByDayWritesTheDaysFileNewestFirst) {
    const QString chosen = QString::fromStdString((m_site.Home().Folder(CHome::kTextLogFolder) / "log.log").string());
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Backups");
        EXPECT_EQ(Find<QDateEdit>(sheet, "from").text(), "2024-03-04");  // As the console shows dates elsewhere.
        EXPECT_FALSE(Button(sheet, "Save &Log...").isEnabled());
        Click(sheet, "Save log in text");
        Click(sheet, "Save files day-by-day. ");
        const auto files = WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            Find<QLineEdit>(dialog, "fileNameEdit").setText(chosen);
            Click(dialog, "Save");
        });
        Click(sheet, "Save &Log...");
        EXPECT_THAT(Messages().Take(), ElementsAre("Completed to save text log."));
        EXPECT_EQ(Find<QLabel>(sheet, "textLogCount").text(), "2/2");
        SaveScreenshot(sheet, "settings-log-saved");
        Click(sheet, "Cancel");
    });

    std::ifstream file(m_site.Home().Folder(CHome::kTextLogFolder) / "log_20240304.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_THAT(lines[0], HasSubstr("0003"));
    EXPECT_THAT(lines[1], HasSubstr("0002"));
}

TEST_F(ManualLogSave, OneFileIsOverwrittenOnlyWhenConfirmed) {
    const std::filesystem::path path = m_site.Home().Folder(CHome::kTextLogFolder) / "access.txt";
    std::ofstream(path) << "kept\n";
    InSheet([&](COptionSheet& sheet) {
        ShowPage(sheet, "Backups");
        Click(sheet, "Save log in text");
        Messages().WillAnswer(ui::Answer::Cancel);
        {
            const auto files = WillChoose(QString::fromStdString(path.string()));
            Click(sheet, "Save &Log...");
        }
        EXPECT_THAT(Messages().Take(), ElementsAre("access.txt already exists. \nDo you want to overwrite it?"));
        EXPECT_EQ(std::filesystem::file_size(path), 5);
        Messages().WillAnswer(ui::Answer::Ok);
        {
            const auto files = WillChoose(QString::fromStdString(path.string()));
            Click(sheet, "Save &Log...");
        }
        EXPECT_EQ(Messages().Take().size(), 2);
        Click(sheet, "Cancel");
    });
    EXPECT_GT(std::filesystem::file_size(path), 5);
}

}  // namespace
}  // namespace gk::console
