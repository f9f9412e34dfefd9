// The start of the console: the first run and the log-in, against the real server.

#include <gmock/gmock.h>

#include <QComboBox>
#include <QSpinBox>

#include "console/shell/forms/sys_log_option_dlg.h"
#include "console/shell/setup/setup_wizard.h"
#include "protocol/local_messages.h"
#include "testkit/gui/client/desk_reader.h"
#include "testkit/gui/console/test_console.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::HasSubstr;

const char* const kNoReader = "Failed to initialize fingerprint device.";
const char* const kNoWayBack = "These settings cannot be set back to small value. Do you want to continue?";

void SetNumber(QWidget& wizard, const QString& label, int value) {
    Field<QSpinBox>(wizard, label).setValue(value);
}

void FillPassword(QWidget& wizard, const QString& password, const QString& confirmation) {
    Fill(wizard, "*Password", password);
    Fill(wizard, "*Confirm password", confirmation);
}

void FillManager(QWidget& wizard, const QString& id) {
    Fill(wizard, "*User ID", id);
    Fill(wizard, "*User name", "Mary");
    Click(wizard, "PW");
    FillPassword(wizard, "4321", "4321");
}

std::shared_ptr<sdk::CUserInfo> StoredUser(const CTestConsole& console, const char* id) {
    auto user = console.Context().session.Portiva().get_UserInfo();
    EXPECT_EQ(user->GetUserInfo(id), kOk);
    return user;
}

TEST(FirstRun, SetsUpAnEmptyServerAndEndsInTheMainWindow) {
    CSite site({.options = [](GKDB_SERVEROPTION& options) { options.fingercnt = 1; }});
    const std::string backup = site.Home().File("backups/nightly.mdb");
    CTestConsole console(site);
    const auto script = WhenShown<CSetupWizard>([&](CSetupWizard& wizard) {
        EXPECT_THAT(console.Messages().Take(), ElementsAre(kNoReader));
        const auto refusal = [&](const QString& button) {
            Click(wizard, button);
            return console.Messages().Take().join('|');
        };
        EXPECT_FALSE(Button(wizard, "Finish").isEnabled());
        Click(wizard, "Delete logs older than following days");
        EXPECT_EQ(refusal("Next >"), "Please enter a number from 1 to 1000 for log expire days.");
        const auto kinds = WhenShown<CSysLogOptionDlg>([](CSysLogOptionDlg& dialog) {
            Click(dialog, "Gate log");
            SaveScreenshot(dialog, "setup-log-kinds");
            Click(dialog, "OK");
        });
        Click(wizard, "Log save option ...");
        SetNumber(wizard, "Length of user ID: (4~15)", 6);
        Field<QComboBox>(wizard, "Encryption type").setCurrentText("DES");
        Click(wizard, "13.56MHz(34bit)");
        SaveScreenshot(wizard, "setup-options");
        console.Messages().WillAnswer(ui::Answer::No);
        EXPECT_EQ(refusal("Next >"), kNoWayBack);
        EXPECT_EQ(wizard.currentId(), 0);
        console.Messages().WillAnswer(ui::Answer::Yes);
        EXPECT_EQ(refusal("Next >"), kNoWayBack);

        // A file in the home's folder for backups is proposed, and a location is needed.
        const auto proposed = QString::fromStdString(site.Home().File("backups/backup.mdb").string());
        const QList<QLineEdit*> edits = wizard.currentPage()->findChildren<QLineEdit*>();
        const auto location = std::ranges::find(edits, proposed, &QLineEdit::text);
        ASSERT_NE(location, edits.end());
        (*location)->clear();
        EXPECT_EQ(refusal("Next >"), "Please enter the file path.");
        Type(*wizard.focusWidget(), QString::fromStdString(backup));
        Field<QComboBox>(wizard, "Backup time").setCurrentText("PM 3");
        SaveScreenshot(wizard, "setup-backup");
        Click(wizard, "Next >");

        Fill(wizard, "*User ID", "1234");
        EXPECT_EQ(refusal("Finish"), "Please enter user id. (6 digits)");
        Fill(wizard, "*User ID", "1000019");
        EXPECT_EQ(refusal("Finish"), "Please enter user name.");
        Fill(wizard, "*User name", "Mary");
        EXPECT_EQ(refusal("Finish"), "Please select authentication type(s).");
        Click(wizard, "FP");
        EXPECT_EQ(refusal("Enroll Fingerprint"), "Failed to enroll fingerprint data due to the device. ");
        EXPECT_EQ(refusal("Finish"), "Please enroll fingerprints.");
        for (const char* box : {"FP", "PW", "RF"}) {
            Click(wizard, box);
        }
        FillPassword(wizard, "432", "4321");
        EXPECT_EQ(refusal("Finish"), "Passwords not matched.");
        FillPassword(wizard, "432", "432");
        EXPECT_EQ(refusal("Finish"), "Please enroll passwords. (more than a number of four ciphers)");
        FillPassword(wizard, "4321", "4321");
        EXPECT_EQ(refusal("Finish"), "Please enroll RF card no.");
        // Too much for the type of card that the server had so far.
        Type(Find<QLineEdit>(wizard, "site"), "300");
        Type(Find<QLineEdit>(wizard, "number"), "99999");
        Find<QComboBox>(wizard, "combination").setCurrentText("OR");
        SaveScreenshot(wizard, "setup-manager");
        EXPECT_EQ(refusal("Finish"), "");
    });
    ASSERT_TRUE(console.App().InitInstance());

    EXPECT_TRUE(console.Frame().isVisible());
    CServerSession& session = console.Context().session;
    EXPECT_TRUE(session.IsSuperManager());
    EXPECT_EQ(session.UserIdLength(), 6);
    EXPECT_EQ(session.Portiva().get_EncryptType(), 1);
    EXPECT_EQ(CSettings::Load(site.Home()).Get(GK_USERID), "100001");

    const GKDB_SERVEROPTION& options = session.SystemOptions();
    EXPECT_EQ(options.logage, 90);
    EXPECT_EQ(options.backup_time, 15);
    EXPECT_EQ(options.backup_path.String(), backup);
    EXPECT_FALSE(PassesLogFilter(options.slogfilter, LogKind::Gate));
    EXPECT_TRUE(PassesLogFilter(options.slogfilter, LogKind::TerminalStatus));
    const auto manager = StoredUser(console, "100001");
    EXPECT_EQ(manager->get_AuthType(), AuthType::PasswordOrCard);
    EXPECT_EQ(manager->get_RFCardID(), 300 << 16 | 65535);
}

TEST(FirstRun, FingerprintsAndIdFollowTheOptionsThatAreChangedLater) {
    const CVirtualReader reader;
    CSite site({.options = [](GKDB_SERVEROPTION& options) { options.fingercnt = 1; }});
    CTestConsole console(site, {.edition = 4});
    const auto script = WhenShown<CSetupWizard>([&](CSetupWizard& wizard) {
        Click(wizard, "Next >");
        FillManager(wizard, "0001");
        Click(wizard, "FP");
        const auto one = WillPresent(reader, {7, 7});
        Click(wizard, "Enroll Fingerprint");

        Click(wizard, "< Back");
        SetNumber(wizard, "Max of fingerprints: (1~2)", 2);
        SetNumber(wizard, "Length of user ID: (4~15)", 5);
        console.Messages().WillAnswer(ui::Answer::Yes);
        Click(wizard, "Next >");
        EXPECT_EQ(FieldText(wizard, "*User ID"), "");
        Fill(wizard, "*User ID", "00001");
        Click(wizard, "Finish");
        EXPECT_THAT(console.Messages().Take(), ElementsAre(kNoWayBack, "Please enroll fingerprints."));

        const auto two = WillPresent(reader, {7, 7, 8, 8});
        Click(wizard, "Enroll Fingerprint");
        Click(wizard, "Finish");
    });
    ASSERT_TRUE(console.App().InitInstance());

    const auto manager = StoredUser(console, "00001");
    ASSERT_EQ(manager->GetUserFPData("00001"), kOk);
    EXPECT_NE(manager->get_FIR(), "");
    EXPECT_EQ(console.Context().session.SystemOptions().use_autobackup, 0);
}

TEST(FirstRun, ServerWithUsersGetsOnlyAManager) {
    CSite site;
    site.AddUser({.id = "0002"});
    CTestConsole console(site);
    const auto script = WhenShown<CSetupWizard>([&](CSetupWizard& wizard) {
        EXPECT_EQ(wizard.pageIds().size(), 1);
        FillManager(wizard, "0002");
        Click(wizard, "OK");
        EXPECT_THAT(console.Messages().Take().join('|').toStdString(), HasSubstr("The user already exists."));
        Fill(wizard, "*User ID", "0003");
        Click(wizard, "OK");
    });
    ASSERT_TRUE(console.App().InitInstance());
    EXPECT_EQ(StoredUser(console, "0003")->get_Privilege(), kAdminPrivilege);
    EXPECT_EQ(std::ranges::count(site.SystemLog(), SystemAction::OptionsUpdated, &GKDB_SYSLOGLISTROW::logaction), 0);
}

// A server under an account of its own, as a service, cannot write into the console's home: the wizard proposes no
// backup there, which the server would refuse as the wizard ends, and leaves it to the operator.
TEST(FirstRun, ProposesNoBackupInAHomeThatTheServerDoesNotServe) {
    CSite site;
    const CTempHome desk;
    CTestConsole console(site, {.home = &desk});
    const auto script = WhenShown<CSetupWizard>([&](CSetupWizard& wizard) {
        console.Messages().WillAnswer(ui::Answer::Yes);
        Click(wizard, "Next >");
        const QAbstractButton& autoBackup = Button(wizard, "Use auto database backup");
        EXPECT_TRUE(autoBackup.isEnabled());
        EXPECT_FALSE(autoBackup.isChecked());
        const std::string serverLock = std::string(kServerNames.lock) + ".lock";
        EXPECT_FALSE(std::filesystem::exists(desk.File(CHome::kRuntimeFolder) / serverLock)) << "the probe wrote";
        Click(wizard, "Next >");
        FillManager(wizard, "0001");
        Click(wizard, "Finish");
    });
    ASSERT_TRUE(console.App().InitInstance());
    EXPECT_THAT(console.Messages().Take(), ElementsAre(kNoReader, kNoWayBack));
    EXPECT_EQ(console.Context().session.SystemOptions().use_autobackup, 0);
    EXPECT_EQ(StoredUser(console, "0001")->get_Privilege(), kAdminPrivilege);
}

TEST(FirstRun, CancellingEndsTheProgram) {
    CSite site;
    CTestConsole console(site);
    const auto script = WhenShown<CSetupWizard>([](CSetupWizard& wizard) { Click(wizard, "Cancel"); });
    EXPECT_FALSE(console.App().InitInstance());
    EXPECT_THAT(console.Messages().Take(), ElementsAre(kNoReader));
}

TEST(Restart, TellsEachMistakeAndThenLetsTheManagerIn) {
    CSite site({.options = [](GKDB_SERVEROPTION& options) { options.useridlen = 6; }});
    site.AddManager("100001", "4321");
    CTestConsole console(site);
    const auto script = WhenShown<ui::CLoginDlg>([](ui::CLoginDlg& dialog) {
        LogIn(dialog, "1000", "4321");
        LogIn(dialog, "100001", "1111");
        LogIn(dialog, "100009", "4321");
        LogIn(dialog, "100001", "4321");
    });
    ASSERT_TRUE(console.App().InitInstance());
    EXPECT_THAT(console.Messages().Take(),
                ElementsAre(kNoReader, "Please enter user id. (6 digits)", "Failed to authenticate the manager.",
                            "Cannot find the user entered."));
    EXPECT_TRUE(console.Frame().isVisible());
}

}  // namespace
}  // namespace gk::console
