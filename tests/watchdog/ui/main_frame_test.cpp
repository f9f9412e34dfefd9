#include "watchdog/ui/main_frame.h"

#include <vector>

#include <gmock/gmock.h>

#include <QMenuBar>
#include <QMessageBox>
#include <QTranslator>

#include "platform/process.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "testkit/gui/scripted_message_boxes.h"
#include "ui/about_dlg.h"
#include "ui/language.h"

namespace gk::watchdog {
namespace {

using namespace testkit;
using testing::ElementsAre;
using Ending = CSupervisor::Ending;

class WatchdogFrame : public testing::Test {
protected:
    CScriptedMessageBoxes m_messages;
    CMainFrame m_frame{CEdition(), m_messages};
    ui::CTrayIcon& m_tray = m_frame.TrayIcon();
};

TEST_F(WatchdogFrame, ShowsRepliesAndTheLatestLinesOnADoubleClick) {
    const auto& list = Find<QListWidget>(m_frame);
    m_frame.OnReply(42);
    m_frame.OnLogLine(std::string(130, 'a'));
    m_frame.OnLogLine(std::string(131, 'b'));
    for (int line = 4; line <= 21; ++line) {
        m_frame.OnLogLine("[20260114 12:00:00] Restart GKServer");
    }
    RunPending();
    EXPECT_FALSE(m_frame.isVisible());
    m_tray.OnTrayNotification(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(FieldText(m_frame, "Server replies"), "42");
    ASSERT_EQ(list.count(), 21);
    EXPECT_EQ(list.item(2)->text(), "b");
    SaveScreenshot(m_frame, "watchdog");

    m_frame.OnLogLine("last");
    RunPending();
    EXPECT_THAT(ColumnTexts(list, 0), ElementsAre("last"));
}

TEST_F(WatchdogFrame, OffersWhatFitsTheStateAndAsksBeforeItEnds) {
    std::vector<bool> wishes;
    std::vector<Ending> endings;
    QObject::connect(&m_frame, &CMainFrame::RunningRequested, [&](bool running) { wishes.push_back(running); });
    QObject::connect(&m_frame, &CMainFrame::EndRequested, [&](Ending ending) { endings.push_back(ending); });

    for (const bool running : {true, false}) {
        m_frame.OnRunningChanged(running);
        RunPending();
        EXPECT_FALSE(Action(m_tray.Menu(), running ? "Start" : "Stop").isEnabled());
        Trigger(m_tray.Menu(), running ? "Stop" : "Start");
    }
    EXPECT_THAT(wishes, ElementsAre(false, true));

    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        m_messages.WillAnswer(answer);
        Trigger(m_tray.Menu(), "Exit");
        m_messages.WillAnswer(answer);
        Trigger(*m_frame.menuBar(), "Exit(&X)");
    }
    EXPECT_EQ(m_messages.Take(), QStringList(4, "Are you sure that you exit this program?"));
    EXPECT_THAT(endings, ElementsAre(Ending::Announced, Ending::Silent));
}

TEST_F(WatchdogFrame, IgnoresTheTrayWhileTheAboutBoxIsOpen) {
    const auto about = WhenShown<ui::CAboutDlg>([&](auto& dialog) {
        SaveScreenshot(dialog, "watchdog_about");
        m_tray.OnTrayNotification(QSystemTrayIcon::DoubleClick);
        EXPECT_FALSE(m_frame.isVisible());
        EXPECT_FALSE(m_tray.Menu().isEnabled());
    });
    Trigger(m_tray.Menu(), "About...");
    EXPECT_TRUE(m_tray.Menu().isEnabled());
}

TEST(WatchdogLogFailure, ShowsAnErrorBoxThatNobodyWaitsFor) {
    ui::CScreenMessageBoxes boxes;
    CMainFrame frame(CEdition(), boxes);
    frame.OnLogFailure("Error writing to /home/LOG/20260114_chk.txt\nNo space left on device");
    RunPending();

    QMessageBox* const box = FindWindow<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), "Error writing to /home/LOG/20260114_chk.txt\nNo space left on device");
    Click(*box, "OK");
    RunPending();
}

TEST(WatchdogCatalogue, SpeaksKorean) {
    ASSERT_TRUE(ui::LoadLanguageCatalogue(DataFolder(), ui::CatalogueNames(ui::Product::Watchdog, CEdition(), 949)));
    CScriptedMessageBoxes messages;
    CMainFrame frame(CEdition(), messages);
    EXPECT_EQ(frame.TrayIcon().Menu().defaultAction()->text(), "내역보기");
    EXPECT_EQ(frame.Translate("Restart GKServer"), "GKServer 다시 시작");
    delete qApp->findChild<QTranslator*>();
}

}  // namespace
}  // namespace gk::watchdog
