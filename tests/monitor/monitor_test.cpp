// The monitor's real windows, against the real server and virtual terminals.

#include <csignal>

#include <gmock/gmock.h>

#include <QDockWidget>
#include <QHeaderView>
#include <QScreen>

#include "monitor/event_sink.h"
#include "monitor/login_event_detail_dlg.h"
#include "monitor/node_detail_dlg.h"
#include "monitor/vigilo_app.h"
#include "monitor/warning_setting_dlg.h"
#include "protocol/local_messages.h"
#include "testkit/gui/client/desk_reader.h"
#include "testkit/gui/client/logging_in.h"
#include "testkit/gui/operator.h"
#include "testkit/gui/scripted_message_boxes.h"
#include "testkit/site/site.h"
#include "tests/monitor/noting_player.h"
#include "ui/about_dlg.h"

namespace gk::monitor {
namespace {

using namespace testkit;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr FingerNumber kFinger = 21;
const char* const kLacksRights =
    "If you use Vigilo program, you must have privilege about 'Get terminal information' , "
    "' Get login log information', 'Get system information'";

/// A monitor for a site.
struct Desk {
    explicit Desk(const CSite& site, int edition = 0)
        : app(site.Home(), ClientSettings(site.ConsolePort()).Set(GK_OEM_VALUE, edition).Set(GK_WARNING_SNDCYCLE, 1),
              messages, player) {}

    /// As from the console.
    bool Start() { return app.InitInstance(ui::Credentials{"0001", "1234"}); }

    CRealEventView& Events() { return Find<CRealEventView>(app.Frame()); }
    QTableView& Normal() { return Find<QTableView>(Find<QDockWidget>(app.Frame(), "Normal status Nodes")); }
    QTableView& Abnormal() { return Find<QTableView>(Find<QDockWidget>(app.Frame(), "Abnormal status Nodes")); }

    static bool Shows(const QTableView& list, int column, const QStringList& texts) {
        return RunUntil([&] { return ColumnTexts(list, column) == texts; });
    }

    CScriptedMessageBoxes messages;
    CNotingPlayer player;
    CVigiloApp app;
};

class Monitor : public testing::Test {
protected:
    Monitor() { m_site.AddManager(); }

    CVirtualReader m_reader;
    CSite m_site;
};

TEST_F(Monitor, FailedHandOverFallsBackToTheDialog) {
    Desk desk(m_site);
    const auto login = WhenShown<ui::CLoginDlg>([](ui::CLoginDlg& dialog) {
        SaveScreenshot(dialog, "monitor_login");
        LogIn(dialog, "0001", "1234");
    });
    EXPECT_TRUE(desk.app.InitInstance(ui::Credentials{"0001", "9999"}));
    EXPECT_TRUE(desk.app.Frame().isVisible());
}

TEST_F(Monitor, LogsInByFingerprint) {
    m_site.AddUser({.id = "0002", .fingers = {kFinger}, .privilege = kAdminPrivilege});
    Desk desk(m_site);
    const auto login = WhenShown<ui::CLoginDlg>([&](ui::CLoginDlg& dialog) {
        const auto cancelled = WhenShown<ui::CCaptureDlg>([](ui::CCaptureDlg& capture) { Click(capture, "Cancel"); });
        LogIn(dialog, "0002", "");
        const auto stranger = WillPresent(m_reader, {kFinger + 1});
        LogIn(dialog, "0002", "");
        const auto owner = WillPresent(m_reader, {kFinger});
        LogIn(dialog, "0002", "");
    });
    EXPECT_TRUE(desk.app.InitInstance(std::nullopt));
    EXPECT_THAT(desk.messages.Take(), ElementsAre("Failed to authenticate the manager."));
}

TEST_F(Monitor, AdmitsOnlyWhoMaySeeTerminalsAndBothLogs) {
    m_site.AddUser({.id = "0002", .password = "2222", .privilege = kPowerUserPrivilege});
    Desk desk(m_site);
    ui::CClientSession manager(ui::Product::Console, m_site.Home(), ClientSettings(m_site.ConsolePort()),
                               desk.messages);
    ASSERT_EQ(manager.Connect(), kOk);
    ASSERT_EQ(manager.CheckAdmin({"0001", "1234"}, CredentialKind::Password), kOk);
    const auto grant = [&portiva = manager.Portiva()](std::uint32_t terminals, std::uint32_t logs) {
        portiva.GetUserPrivilege(kPowerUserPrivilege);
        portiva.put_nNodePrivilege(terminals);
        portiva.put_nLogPrivilege(logs);
        ASSERT_EQ(portiva.UpdateUserPrivilege(kPowerUserPrivilege), kOk);
    };

    // Each grant adds rights: one that took some away would end the log-in, and the monitor's connection with it.
    const auto login = WhenShown<ui::CLoginDlg>([&](ui::CLoginDlg& dialog) {
        for (const std::uint32_t logs : {0x1, 0x3}) {
            EXPECT_THAT(desk.messages.Take(), ElementsAre(kLacksRights));
            grant(0x8, logs);
            LogIn(dialog, "0002", "2222");
        }
    });
    grant(0x37, 0x3);
    EXPECT_TRUE(desk.app.InitInstance(ui::Credentials{"0002", "2222"}));
}

TEST_F(Monitor, AccessAppearsOnTopWithItsDetails) {
    m_site.AddUser({.id = "0042", .name = "Ann <i>Lee", .card = 4711, .links = {{3, kLinked}}});
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3, .firmwareMinorVersion = 5});

    const std::pair<int, QString> editions[] = {{0, "0042"}, {2, "****"}, {35, "42"}};
    for (const auto& [edition, listedId] : editions) {
        Desk desk(m_site, edition);
        ASSERT_TRUE(desk.Start());
        door.UploadAccess("0099", AuthRequestKind::Password, 1);
        door.UploadAccess("0042", AuthRequestKind::Card, 2);
        ASSERT_TRUE(Desk::Shows(desk.Events(), 6, {"Access denied [0x2]", "Fail [0x1]"}));
        if (edition == 0) SaveScreenshot(desk.app.Frame(), "monitor");
        // The first size shows every column and about twenty rows where the screen has room, and fits one that has not.
        const CRealEventView& events = desk.Events();
        const QSize screen = desk.app.Frame().screen()->availableGeometry().size();
        if (screen.width() >= 1280 && screen.height() >= 800) {
            EXPECT_GE(events.viewport()->width(),
                      events.horizontalHeader()->sectionPosition(6) + events.horizontalHeader()->sectionSizeHint(6));
            EXPECT_GE(events.viewport()->height() / events.verticalHeader()->defaultSectionSize(), 19);
        } else {
            EXPECT_LE(desk.app.Frame().width(), screen.width());
            EXPECT_LT(desk.app.Frame().height(), screen.height());
        }
        EXPECT_THAT(RowTexts(desk.Events(), 0).mid(1, 5), ElementsAre(listedId, "Ann <i>Lee", "3", "Door 3", "RF"));

        const QString detailedId = edition == 2 ? "****" : "0042";
        const auto details = WhenShown<CLoginEventDetailDlg>([&](CLoginEventDetailDlg& dialog) {
            SaveScreenshot(dialog, "event_detail");
            EXPECT_EQ(FieldText(dialog, "User ID"), detailedId);
            EXPECT_EQ(FieldText(dialog, "User Name"), "Ann <i>Lee");
            EXPECT_EQ(FieldText(dialog, "Firmware version"), "2.576 - 05");
            EXPECT_EQ(FieldText(dialog, "Authentication time"), RowTexts(desk.Events(), 0).first());
            EXPECT_EQ(FieldText(dialog, "Result"), "Access denied [0x2]");
        });
        DoubleClickCell(desk.Events(), 1);  // A user whom the server does not know has no details.
        DoubleClickCell(desk.Events(), 0);
        Trigger(desk.app.Frame(), "Clear");
        EXPECT_EQ(desk.Events().Model().rowCount(), 0);
    }
}

TEST_F(Monitor, UnpluggedTerminalMovesToTheAbnormalList) {
    CVirtualTerminal& gate = m_site.AddTerminal({.node = 10});
    CVirtualTerminal& door = m_site.AddTerminal({.node = 2});
    Desk desk(m_site);
    ASSERT_TRUE(desk.Start());
    EXPECT_THAT(ColumnTexts(desk.Normal(), 0), ElementsAre("2", "10"));

    gate.UploadDoor(GKTerminalEvent::kDoorOpened);
    EXPECT_TRUE(Desk::Shows(desk.Normal(), 2, {"Close", "Open"}));
    door.Drop();
    EXPECT_TRUE(Desk::Shows(desk.Abnormal(), 1, {"Not Connected"}));
    EXPECT_THAT(ColumnTexts(desk.Normal(), 0), ElementsAre("10"));

    for (const bool connected : {true, false}) {
        const auto details = WhenShown<CNodeDetailDlg>([&](CNodeDetailDlg& dialog) {
            if (connected) SaveScreenshot(dialog, "node_detail");
            EXPECT_EQ(FieldText(dialog, "Terminal Name"), connected ? "Door 10" : "Door 2");
            EXPECT_EQ(FieldText(dialog, "Timezone Code").isEmpty(), !connected);
        });
        DoubleClickCell(connected ? desk.Normal() : desk.Abnormal(), 0);
    }

    ASSERT_EQ(door.LogIn(m_site.TerminalPort()), NodeStatus::Normal);
    EXPECT_TRUE(Desk::Shows(desk.Abnormal(), 0, {}));
    Trigger(desk.app.Frame(), "Refresh");
    EXPECT_THAT(ColumnTexts(desk.Normal(), 0), ElementsAre("2", "10"));
    Trigger(desk.app.Frame(), "Abnormal Status Nodes");
    EXPECT_FALSE(desk.Abnormal().isVisible());
}

TEST_F(Monitor, StatusOfATerminalNumberThatCannotExistAddsNoRow) {
    m_site.AddTerminal({.node = 2});
    Desk desk(m_site);
    ASSERT_TRUE(desk.Start());
    CVigiloEventSink sink(desk.app.Frame());
    for (const std::int32_t node : {0, -1, kMaxNodeId + 1, 70'000, 7}) {
        sink.OnReceiveSystemEvent({.source = node,
                                   .category = SystemCategory::Terminal,
                                   .action = SystemAction::TerminalStatusChanged,
                                   .result = static_cast<ResultCode>(NodeStatus::Normal)});
    }
    EXPECT_THAT(ColumnTexts(desk.Normal(), 0), ElementsAre("2", "7"));
}

TEST_F(Monitor, TamperSoundsUntilStopped) {
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3});
    Desk desk(m_site);
    ASSERT_TRUE(desk.Start());
    desk.app.Frame().showMinimized();
    for (const SystemAction action : {SystemAction::TerminalError, SystemAction::TamperSwitch}) {
        door.UploadEvent({.type = TerminalEventType::Alarm,
                          .code = static_cast<std::uint8_t>(action),
                          .time = {.year = 2026, .month = 3, .day = 9, .hour = 22, .minute = 15}});
    }
    ASSERT_TRUE(RunUntil([&] { return desk.player.played.size() >= 3; }));
    CWarningDlg* const warnings = FindWindow<CWarningDlg>();
    ASSERT_NE(warnings, nullptr);
    SaveScreenshot(*warnings, "warning");
    EXPECT_FALSE(desk.app.Frame().isMinimized());
    EXPECT_THAT(ColumnTexts(Find<QTableView>(*warnings), 0),
                ElementsAre("[2026-03-09 22:15:00] Occurred  Tamper switch Event in Node 3."));

    Click(*warnings, "Stop Sound");
    EXPECT_FALSE(RunUntil([&] { return desk.player.playing; }, Duration(600)));

    const auto settings = WhenShown<CWarningSettingDlg>([](CWarningSettingDlg& dialog) {
        Click(dialog, "Do not play sound periodically");
        Click(dialog, "OK");
    });
    Click(*warnings, "Settings");
    EXPECT_EQ(CSettings::Load(m_site.Home()).Get(GK_WARNING_SNDONE), 1);
}

TEST_F(Monitor, AlarmAnswersWhileAFrameDialogIsOpen) {
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3});
    Desk desk(m_site);
    ASSERT_TRUE(desk.Start());
    const auto tamper = [&] {
        door.UploadEvent(
            {.type = TerminalEventType::Alarm, .code = static_cast<std::uint8_t>(SystemAction::TamperSwitch)});
        ASSERT_TRUE(RunUntil([&] { return desk.player.playing; }));
        CWarningDlg* const warnings = FindWindow<CWarningDlg>();
        ASSERT_NE(warnings, nullptr);
        Click(*warnings, "Stop Sound");
        EXPECT_FALSE(desk.player.playing);
        Click(*warnings, "OK");
        EXPECT_FALSE(warnings->isVisible());
    };

    const auto details = WhenShown<CNodeDetailDlg>([&](CNodeDetailDlg& dialog) {
        tamper();
        Click(dialog, "OK");
    });
    DoubleClickCell(desk.Normal(), 0);
    const auto about = WhenShown<ui::CAboutDlg>([&](ui::CAboutDlg& dialog) {
        tamper();
        Click(dialog, "OK");
    });
    Trigger(desk.app.Frame(), "Version");

    // Asked for by the warning window while the menu's dialog is open, the settings dialog does not open twice.
    const auto settings = WhenShown<CWarningSettingDlg>([&](CWarningSettingDlg& dialog) {
        door.UploadEvent(
            {.type = TerminalEventType::Alarm, .code = static_cast<std::uint8_t>(SystemAction::TamperSwitch)});
        ASSERT_TRUE(RunUntil([&] { return desk.player.playing; }));
        Click(*FindWindow<CWarningDlg>(), "Settings");
        EXPECT_FALSE(desk.player.playing);
        RunPending();
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        Click(dialog, "Cancel");
    });
    Trigger(desk.app.Frame(), "Warning notification Setting");
}

TEST(MonitorStart, ServerWithoutAManagerEndsIt) {
    const CSite site;
    Desk desk(site);
    EXPECT_FALSE(desk.app.InitInstance(std::nullopt));
    EXPECT_THAT(desk.messages.Take(), Contains("User isn't Exist. Enroll Administrator in Portiva Progream."));
}

TEST(MonitorLink, KilledServerIsReported) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    site.RegisterTerminal({.node = 3});
    site.Start();
    Desk desk(site);
    ASSERT_TRUE(desk.Start());

    site.Process().Signal(SIGKILL);
    EXPECT_THAT(desk.messages.Await(), ElementsAre("Server was closed. Please restart the program."));
    Trigger(desk.app.Frame(), "Refresh");
    EXPECT_THAT(desk.messages.Take(),
                ElementsAre("Server connection has an error to send a message to server.\n\nPlease restart Program."));
    EXPECT_THAT(ColumnTexts(desk.Abnormal(), 0), ElementsAre("3"));
}

TEST_F(Monitor, ProgramTakesTheHandOverAndRunsOnlyOnce) {
    ClientSettings(m_site.ConsolePort()).MergeInto(m_site.Home());
    const Command command{.program = ProgramFolder() / kMonitorNames.file, .input = "0001/1234"};
    const auto logged = [&](SystemAction action) {
        return std::ranges::count(m_site.SystemLog(), action, &GKDB_SYSLOGLISTROW::logaction);
    };

    CProcess first = CProcess::Start(command);
    EXPECT_TRUE(Eventually([&] { return logged(SystemAction::OperatorPasswordChecked) == 1; }));
    Command again = command;
    again.output = m_site.Home().File("second.txt");
    CProcess second = CProcess::Start(again);
    EXPECT_TRUE(second.Wait(kPatience));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(logged(SystemAction::ConsoleConnected), 1);
    EXPECT_THAT(ReadFile(again.output).value_or(""),
                HasSubstr("Vigilo is running already in " + m_site.Home().Root().string()));

    first.Signal(SIGTERM);
    EXPECT_TRUE(first.Wait(kPatience));
    EXPECT_EQ(first.ExitCode(), 0);
}

}  // namespace
}  // namespace gk::monitor
