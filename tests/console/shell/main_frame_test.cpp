// The main window and its commands, against the real server and virtual terminals.

#include <csignal>

#include <gmock/gmock.h>

#include <QContextMenuEvent>
#include <QFileDialog>

#include "console/shell/frame/nav_tree_ctrl.h"
#include "console/shell/frame/search_panel.h"
#include "testkit/client/site_client.h"
#include "testkit/gui/console/test_console.h"
#include "tests/console/shell/noting_screens.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kStatusColumn = 2;
const char* const kDeleteQuestion = "Do you want to delete the selected item?";
const char* const kServerClosed = "Server closed. Please reconnect when server is running.";
const char* const kReconnectQuestion =
    "Server connection has an error to send a message to server.\n\nDo you want to reconnect?";

class MainFrame : public testing::Test {
protected:
    MainFrame() {
        m_site.AddManager();
        m_site.AddUser({.id = "0002", .name = "Ann"});
        m_site.AddUser({.id = "0003", .name = "Bob"});
    }

    void Start(int edition = 0, std::string_view operatorId = CSite::kManagerId) {
        m_console.emplace(m_site, ConsoleSetup{.edition = edition,
                                               .settings = CSettings().Set(GK_GATE_CONTROL, 1),
                                               .clock = &m_clock,
                                               .screens = NotingScreens(m_notes)});
        m_console->LogIn(operatorId);
    }

    /// He may look at users and terminals, and has the terminal in his scope.
    void AddViewer(const std::string& id, NodeId node) {
        constexpr auto kView = static_cast<std::uint32_t>(Right::View);
        CSiteClient manager(m_site);
        const std::int32_t privilege = manager.AddPrivilege({.user = kView, .terminal = kView});
        manager.AddUser({.id = id, .password = std::string(CSite::kManagerPassword), .privilege = privilege});
        ASSERT_EQ(manager->get_PrivInfo()->AddNodeToPrivNode(privilege, node), kOk);
    }

    CMainFrame& Frame() { return m_console->Frame(); }
    CScriptedMessageBoxes& Messages() { return m_console->Messages(); }
    bool IsEnabled(Command command) { return m_console->Context().commands.Action(command).isEnabled(); }
    void Fire(Command command) { m_console->Context().commands.Trigger(command); }
    QStringList TakeNotes() { return std::exchange(m_notes, {}); }

    static bool Shows(const QAbstractItemView& list, int column, const QStringList& texts) {
        return RunUntil([&] { return ColumnTexts(list, column) == texts; });
    }

    CSite m_site;
    CManualClock m_clock{At(2024, 3, 5)};
    QStringList m_notes;
    std::optional<CTestConsole> m_console;
};

TEST_F(MainFrame, TreeMenusAndCommandsFollowTheView) {
    Start();
    for (const Command command :
         {Command::Enroll, Command::Refresh, Command::ViewGroups, Command::NodeTime, Command::Settings}) {
        EXPECT_FALSE(IsEnabled(command)) << static_cast<int>(command);
    }

    auto& tree = Find<CNavTreeCtrl>(Frame());
    Press(tree, Qt::Key_Down);
    auto& users = m_console->Context().views.Current()->List();
    EXPECT_THAT(ColumnTexts(users, 0), ElementsAre("0001", "0002", "0003"));
    EXPECT_FALSE(IsEnabled(Command::Delete));
    users.SelectRange(1, 2);
    EXPECT_TRUE(IsEnabled(Command::Delete));
    EXPECT_FALSE(IsEnabled(Command::Properties));

    // The user view is loaded once, and again on request.
    m_site.AddUser({.id = "0004"});
    m_console->Open("Terminal Management");
    EXPECT_EQ(tree.currentItem()->text(0), "Terminal Management");
    Trigger(Frame(), "Enroll Terminal...");
    const QPoint node = tree.visualItemRect(tree.topLevelItem(0)->child(0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, node, tree.mapToGlobal(node));
    QApplication::sendEvent(tree.viewport(), &click);
    auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Users");
    EXPECT_THAT(users.SelectedIds(), IsEmpty());
    menu->close();
    EXPECT_EQ(users.model()->rowCount(), 3);
    ShowWindow(Frame());
    Press(users, Qt::Key_F5);
    EXPECT_EQ(users.model()->rowCount(), 4);
    EXPECT_THAT(TakeNotes(), ElementsAre("enroll"));
}

TEST_F(MainFrame, SearchPanelKeepsEachViewsSearch) {
    Start();
    auto& users = m_console->Open("User Management");
    auto& panel = Find<CSearchPanel>(Frame());
    EXPECT_FALSE(Field(panel, "Keyword").isEnabled());
    Field<QComboBox>(panel, "Type").setCurrentText("User ID");
    Click(panel, "Search");
    EXPECT_EQ(FieldText(panel, "No. of users listed"), "3");
    Fill(panel, "Keyword", "00x027");
    EXPECT_EQ(FieldText(panel, "Keyword"), "0002");

    Field<QComboBox>(panel, "Type").setCurrentText("User Name");
    Fill(panel, "Keyword", "Bo");
    Press(Field(panel, "Keyword"), Qt::Key_Return);
    EXPECT_THAT(ColumnTexts(users, 1), ElementsAre("Bob"));
    EXPECT_EQ(FieldText(panel, "No. of users listed"), "1");

    m_console->Open("Terminal Management");
    EXPECT_EQ(FieldText(panel, "No. of all terminals"), "0");
    EXPECT_THROW(Button(panel, "Search"), std::runtime_error);
    m_console->Open("User Management");
    EXPECT_EQ(FieldText(panel, "Type"), "User Name");
    EXPECT_EQ(FieldText(panel, "Keyword"), "Bo");
}

TEST_F(MainFrame, MaskedIdsAreNeitherSentNorSearched) {
    Start(2);
    auto& users = m_console->Open("User Management");
    users.SelectId("0002");
    Fire(Command::Properties);
    Fire(Command::ResetApbStatus);
    EXPECT_THAT(TakeNotes(), ElementsAre("properties 0002"));
    EXPECT_TRUE(m_console->Context().views.Users()->At(1).apbWasReset);

    auto& panel = Find<CSearchPanel>(Frame());
    Field<QComboBox>(panel, "Type").setCurrentText("User ID");
    Fill(panel, "Keyword", "0002");
    Click(panel, "Search");
    EXPECT_THAT(Messages().Take(), ElementsAre("You can't search user by user ID."));
    EXPECT_THAT(ColumnTexts(users, 0), ElementsAre("****", "****", "****"));
}

TEST_F(MainFrame, DeletingUsersAsksTwiceWhereItStopsTheDoors) {
    Start(16);
    m_console->Open("User Management").SelectRange(1, 2);
    for (const ui::Answer second : {ui::Answer::No, ui::Answer::Yes}) {
        Messages().WillAnswer(ui::Answer::Yes);
        Messages().WillAnswer(second);
        Fire(Command::Delete);
        EXPECT_EQ(Messages().Take().size(), 2);
    }
    EXPECT_THAT(TakeNotes(), ElementsAre("delete 0002 0003"));
}

TEST_F(MainFrame, ExportsOfferTheEditionsFile) {
    Start(36);
    m_console->Open("Authentication Log");
    const QString folder = QString::fromStdString(m_site.Home().Root());
    const auto save = WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        auto& name = Find<QLineEdit>(dialog, "fileNameEdit");
        EXPECT_EQ(name.text(), "pd240305");
        name.setText(folder + "/march");
        Click(dialog, "Save");
    });
    Trigger(Frame(), "Export Data");
    const auto cancel = WhenShown<QFileDialog>([](QFileDialog& dialog) { Click(dialog, "Cancel"); });
    Fire(Command::ExportExcel);
    EXPECT_THAT(TakeNotes(), ElementsAre("export " + folder + "/march.dat"));
}

TEST_F(MainFrame, LiveEventsMoveTerminalRowsButNotWhatACommandHasTaken) {
    CVirtualTerminal& door = m_site.AddTerminal({.node = 5});
    Start();
    auto& terminals = m_console->Open("Terminal Management");
    terminals.SelectId(5);
    CVirtualTerminal stranger({.node = 3});
    ASSERT_EQ(stranger.LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
    ASSERT_TRUE(Shows(terminals, kStatusColumn, {"Not Registered", "Normal"}));

    Fire(Command::OpenDoor);
    EXPECT_THAT(door.State().gateCommands, ElementsAre(GateCommand::OpenBriefly));
    Messages().WillAnswer(ui::Answer::Yes);
    Fire(Command::SyncAllData);
    EXPECT_EQ(Messages().Take().size(), 1);
    Fire(Command::Properties);
    terminals.SelectId(3);
    EXPECT_FALSE(IsEnabled(Command::Delete));
    EXPECT_FALSE(IsEnabled(Command::OpenDoor));
    Fire(Command::Properties);
    EXPECT_THAT(TakeNotes(), ElementsAre("synchronize 5", "properties 5", "enroll"));

    m_clock.Advance(CPortivaEventSink::kRowReloadDelay);
    EXPECT_TRUE(RunUntil([&] { return m_notes.contains("reload 3"); }));
    stranger.Disconnect();
    terminals.SelectId(5);
    Fire(Command::NodeReconnect);
    EXPECT_TRUE(Shows(terminals, kStatusColumn, {"Not Connected"}));
    EXPECT_FALSE(IsEnabled(Command::SyncAllData));
}

TEST_F(MainFrame, OperatorWithViewRightsCanOnlyLook) {
    m_site.AddTerminal({.node = 3});
    m_site.AddTerminal({.node = 4});
    AddViewer("0009", 3);
    Start(0, "0009");
    EXPECT_FALSE(m_console->Context().commands.Action(Command::ViewPrivileges).isVisible());
    EXPECT_TRUE(Find<CNavTreeCtrl>(Frame()).topLevelItem(0)->child(5)->isHidden());

    m_console->Open("User Management").SelectId("0002");
    Fire(Command::Enroll);
    Messages().WillAnswer(ui::Answer::Yes);
    Fire(Command::Delete);
    Fire(Command::ResetApbStatus);
    EXPECT_THAT(
        Messages().Take(),
        ElementsAre("User Registration privilege is not exist. \n\n Please ask your porgram manager. ", kDeleteQuestion,
                    "User deletion privilege is not exist. \n\nPlease ask your program manager.",
                    "Failed to change user's Anti Pass Back status"));

    auto& terminals = m_console->Open("Terminal Management");
    ASSERT_TRUE(terminals.SelectId(3));
    EXPECT_FALSE(IsEnabled(Command::NodeReconnect));
    Fire(Command::Properties);
    Fire(Command::Enroll);
    Fire(Command::OpenDoor);
    ASSERT_TRUE(terminals.SelectId(4));
    Fire(Command::Properties);
    EXPECT_THAT(
        Messages().Take(),
        ElementsAre("Terminal Registration privilege is not exist. \n\n Please ask your porgram manager. ",
                    "you don't have the privilege about this function. \n\nPlease ask the system administrator.",
                    "It is not allowed to use this terminal.\nIf you want to use this terminal, please contact "
                    "administrator."));
    EXPECT_THAT(TakeNotes(), ElementsAre("properties 3"));
}

TEST_F(MainFrame, ComesBackWithTheServerEncipheredAndLive) {
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3});
    Start();
    CServerSession& session = m_console->Context().session;
    GKDB_SERVEROPTION options = session.SystemOptions();
    options.enctype = 1;
    ASSERT_EQ(session.StoreSystemOptions(options), kOk);
    auto& terminals = m_console->Open("Terminal Management");

    const auto givingUp =
        WhenShown<ui::CLoginDlg>([](ui::CLoginDlg& dialog) { EXPECT_FALSE(AwaitConnection(dialog)); });
    m_site.Stop();
    ASSERT_TRUE(RunUntil([&] { return givingUp.IsDone(); }));
    EXPECT_THAT(Messages().Take(), ElementsAre(kServerClosed));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(terminals.model()->rowCount(), 0);
    EXPECT_FALSE(IsEnabled(Command::Refresh));

    m_site.Start();
    const auto login = WhenShown<ui::CLoginDlg>([](ui::CLoginDlg& dialog) { LogIn(dialog, "0001", "1234"); });
    Trigger(Frame(), "Reconnect");
    ASSERT_TRUE(Shows(terminals, kStatusColumn, {"Not Connected"}));
    EXPECT_EQ(session.Portiva().get_EncryptType(), 1);
    door.LogIn(m_site.TerminalPort());
    EXPECT_TRUE(Shows(terminals, kStatusColumn, {"Normal"}));
}

TEST_F(MainFrame, FailedCallAndLostLinkMakeOneReconnect) {
    m_site.RegisterTerminal({.node = 3});
    AddViewer("0009", 3);
    Start();
    m_console->Open("Privilege Management");
    m_site.Stop();
    m_site.Start();

    Messages().WillAnswer(ui::Answer::Yes);
    Fire(Command::Refresh);
    EXPECT_FALSE(m_console->Context().views.IsAnyBusy());
    const auto login = WhenShown<ui::CLoginDlg>([](ui::CLoginDlg& dialog) { LogIn(dialog, "0009", "1234"); });
    ASSERT_TRUE(RunUntil([&] { return login.IsDone(); }));
    RunPending();
    EXPECT_THAT(Messages().Take(), ElementsAre(kReconnectQuestion));
    EXPECT_EQ(m_console->Context().views.CurrentId(), ViewId::Start);
    EXPECT_TRUE(IsEnabled(Command::ViewUsers));
}

TEST_F(MainFrame, GivingUpTheReconnectCommandClosesTheConsole) {
    Start();
    const auto login = WhenShown<ui::CLoginDlg>([](ui::CLoginDlg& dialog) { AwaitConnection(dialog); });
    Trigger(Frame(), "Reconnect");
    EXPECT_THAT(Messages().Await(), ElementsAre("Portiva is now to be closed."));
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(MainFrame, SecondStartRaisesTheFirstWindow) {
    Start();
    Frame().showMinimized();
    CProcess second = CProcess::Start({.program = ProgramFolder() / kConsoleNames.file});
    EXPECT_TRUE(RunUntil([&] { return !Frame().isMinimized(); }));
    EXPECT_TRUE(second.Wait(kPatience));
    EXPECT_EQ(second.ExitCode(), 0);
}

TEST_F(MainFrame, MonitoringOpensTheMonitorLoggedIn) {
    Start();
    const auto isLogin = [](const GKDB_SYSLOGLISTROW& row) {
        return row.logaction == SystemAction::OperatorPasswordChecked && row.result == kOk;
    };
    Trigger(Frame(), "Monitoring...");
    EXPECT_TRUE(RunUntil([&] { return std::ranges::count_if(m_site.SystemLog(), isLogin) == 2; }));

    auto monitor = CProcess::Open(CInstanceLock::Holder(m_site.Home(), kMonitorNames.lock).value()).value();
    monitor.Signal(SIGKILL);
    EXPECT_TRUE(monitor.Wait(kPatience));
}

}  // namespace
}  // namespace gk::console
