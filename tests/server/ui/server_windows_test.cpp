#include "server/ui/server_windows.h"

#include <gmock/gmock.h>

#include "testkit/base/temp_home.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "testkit/gui/scripted_message_boxes.h"
#include "ui/about_dlg.h"

namespace gk::server {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

const QString kConsolePort = "Connection port of Portiva";
const QString kTerminalPort = "Connection port of terminal";

class ServerWindows : public testing::Test {
protected:
    void EditPorts(std::function<void(CPortSettingDlg&)> script) {
        const auto dialog = WhenShown<CPortSettingDlg>(std::move(script));
        Trigger(m_tray.Menu(), "Port setting");
    }

    CTempHome m_home;
    CScriptedMessageBoxes m_messages;
    CServerWindows m_windows{m_home, CEdition(), m_messages};
    CMainFrame& m_frame = m_windows.Frame();
    ui::CTrayIcon& m_tray = m_frame.TrayIcon();
};

TEST_F(ServerWindows, ShowTheLoadingAndThenOneBoxForAllUsersThatFailed) {
    m_windows.OnLoadingBegun(ServerSettings());
    m_windows.OnNotice(Notice::UserNotLoaded, "0007");
    m_windows.OnNotice(Notice::UserNotLoaded, "0009");
    m_windows.OnLoadingProgress(LoadingStage::Users, 0, 0);
    m_windows.OnLoadingProgress(LoadingStage::Terminals, 102, 255);
    RunPending();
    auto* const loading = FindWindow<CLoadingDlg>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(Field<QProgressBar>(*loading, "Loading user data...").text(), "100%");
    EXPECT_EQ(Field<QProgressBar>(*loading, "Loading terminal data...").text(), "40%");
    EXPECT_THAT(m_messages.Take(), IsEmpty());
    SaveScreenshot(*loading, "server_loading");

    m_windows.OnLoadingEnded();
    EXPECT_THAT(m_messages.Await(),
                ElementsAre("Server Error: Failed to load user information from database!\nUserID: 0007, 0009"));
    EXPECT_FALSE(FindWindow<QWidget>());
}

TEST_F(ServerWindows, SayWhyTheStartFailedOnceTheServiceHasEnded) {
    m_windows.OnNotice(Notice::PortUnavailable, "7331");
    RunPending();
    EXPECT_THAT(m_messages.Take(), IsEmpty());
    m_windows.Close();
    EXPECT_THAT(m_messages.Take(), ElementsAre("Server Error: Failed to open port 7331!"));
}

TEST_F(ServerWindows, StoreOnlyPortsThatAreChangedUsableAndConfirmed) {
    m_frame.SetPorts({.console = 7331, .terminal = 7332});
    EditPorts([&](auto& dialog) {
        SaveScreenshot(dialog, "server_ports");
        EXPECT_FALSE(m_tray.Menu().isEnabled());
        Click(dialog, "OK");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_THAT(m_messages.Take(), IsEmpty());

    EditPorts([&](auto& dialog) {
        m_messages.WillAnswer(ui::Answer::No);
        for (const char* port : {"", "0", "65536", "7332", "8001"}) {
            Fill(dialog, kConsolePort, port);
            Click(dialog, "OK");
            EXPECT_EQ(m_messages.Take().size(), 1) << port;
        }
        EXPECT_FALSE(std::filesystem::exists(CSettings::File(m_home)));

        ReplaceFile(CSettings::File(m_home), "not = = settings");
        m_messages.WillAnswer(ui::Answer::Yes);
        Click(dialog, "OK");
        EXPECT_EQ(m_messages.Take().value(1), "Port Error: Failed to change port information.");

        std::filesystem::remove(CSettings::File(m_home));
        m_messages.WillAnswer(ui::Answer::Yes);
        Click(dialog, "OK");
    });
    EXPECT_EQ(m_messages.Take().value(1), "The port number just changed will be applied when the server restarts.");
    EXPECT_EQ(CSettings::Load(m_home).Find(GK_PORT_PV), 8001);
    EXPECT_EQ(CSettings::Load(m_home).Find(GK_PORT_NODE), 7332);

    EditPorts([](auto& dialog) {
        EXPECT_EQ(FieldText(dialog, kConsolePort), "8001");
        EXPECT_EQ(FieldText(dialog, kTerminalPort), "7332");
    });
}

TEST_F(ServerWindows, OpenAboutOnADoubleClickAndExitOnlyWhenConfirmed) {
    const auto about = WhenShown<ui::CAboutDlg>([](auto& dialog) { SaveScreenshot(dialog, "server_about"); });
    m_tray.OnTrayNotification(QSystemTrayIcon::DoubleClick);

    int exits = 0;
    QObject::connect(&m_frame, &CMainFrame::ExitRequested, [&exits] { ++exits; });
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        m_messages.WillAnswer(answer);
        Trigger(m_tray.Menu(), "Exit");
        EXPECT_THAT(m_messages.Take(), ElementsAre("Are you sure you want to exit 'Gatehall'?"));
    }
    ShowWindow(m_frame);
    SaveScreenshot(m_frame, "server_frame");
    m_frame.close();
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace gk::server
