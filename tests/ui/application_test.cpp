#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>

#include "testkit/base/manual_clock.h"
#include "testkit/base/temp_home.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "ui/about_dlg.h"
#include "ui/confirm_dlg.h"
#include "ui/icons.h"
#include "ui/language.h"
#include "ui/message_boxes.h"
#include "ui/single_instance.h"
#include "ui/text.h"

namespace gk::ui {
namespace {

using namespace testkit;

TEST(Language, ChoosesTheCatalogueByLanguageAndEdition) {
    const std::pair<const char*, int> cases[] = {{"en_US", 1252}, {"es_ES", 1251}, {"es_MX", 1252}, {"fr_CA", 12522},
                                                 {"ja_JP", 932},  {"ko_KR", 949},  {"pt_BR", 2070}, {"pl_PL", 1250},
                                                 {"zh_TW", 950},  {"zh_CN", 936},  {"C", 1252}};
    for (const auto& [locale, number] : cases) {
        EXPECT_EQ(GetLanguageCodePage(QLocale(locale)), number) << locale;
    }
    EXPECT_EQ(CatalogueNames(Product::Monitor, CEdition(8), 949), (QStringList{"PVT_QM949.qm", "PVT1252.qm"}));
    EXPECT_EQ(CatalogueNames(Product::Server, CEdition(), 932), QStringList{"GKS932.qm"});
}

TEST(Dates, FollowTheEdition) {
    const OleDate noon = At(2009, 3, 5, 12);
    EXPECT_EQ(FormatDateTime(noon, CEdition()), "2009-03-05 12:00:00");
    EXPECT_EQ(FormatDateTime(noon, CEdition(20)), "05/03/2009 12:00:00");
    EXPECT_EQ(ToOleDate(ToQDateTime(noon)), noon);
}

TEST(Icons, OwnAndThemeIconsHavePictures) {
    for (const QIcon& icon :
         {ProductIcon(Product::Server), ProductIcon(Product::Watchdog), ProductIcon(Product::Monitor),
          OwnIcon("door-open", Mark::New), QIcon::fromTheme("view-refresh")}) {
        const QImage image = icon.pixmap(64).toImage();
        QImage blank = image;
        blank.fill(Qt::transparent);
        EXPECT_NE(image, blank) << icon.name().toStdString();
    }
}

TEST(AboutDlg, WordsTheVersionForEachProgram) {
    const std::pair<Product, QString> cases[] = {{Product::Server, "Version 2.576"},
                                                 {Product::Watchdog, "GKSvrChk Version 0.3"},
                                                 {Product::Console, "Portiva 2.576"},
                                                 {Product::Monitor, "Vigilo 2.576"}};
    for (const auto& [product, line] : cases) {
        CAboutDlg dialog(product, CEdition());
        ShowWindow(dialog);
        EXPECT_THAT(Labels(dialog), testing::Contains(line));
        SaveScreenshot(dialog, "about_" + ProductName(product));
    }
}

TEST(MessageBoxes, ShowPlainTextAndReturnTheAnswer) {
    CScreenMessageBoxes boxes;
    for (const bool yes : {true, false}) {
        const auto script = WhenShown<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.windowTitle(), QApplication::applicationName());
            Click(box, yes ? "Yes" : "No");
        });
        EXPECT_EQ(boxes.Ask("Delete <b>Ann</b>?"), yes);
    }

    boxes.Post({.text = "Nobody waits for this.", .caption = "Error"});
    ASSERT_NE(FindWindow<QMessageBox>(), nullptr);
    EXPECT_EQ(FindWindow<QMessageBox>()->windowTitle(), "Error");
    Click(*FindWindow<QMessageBox>(), "OK");
    RunPending();
}

TEST(ConfirmDlg, ReturnsTheChoice) {
    using enum CConfirmDlg::Choice;
    const std::pair<const char*, CConfirmDlg::Choice> cases[] = {
        {"Yes", Yes}, {"Yes All", YesAll}, {"Retry", Retry}, {"No", No}, {"Cancel", Cancel}};
    for (const auto& each : cases) {
        CConfirmDlg dialog("Do you want to ignore the error and continue?",
                           each.second == No ? CConfirmDlg::Alternative::No : CConfirmDlg::Alternative::Retry);
        const auto script = WhenShown<CConfirmDlg>([&](CConfirmDlg& shown) {
            SaveScreenshot(shown, "confirm");
            Click(shown, each.first);
        });
        EXPECT_EQ(dialog.Ask(), each.second) << each.first;
    }
}

TEST(SingleInstance, SecondStartCallsTheFirstToTheFront) {
    const CTempHome home;
    {
        const CSingleInstance first(home, kMonitorNames);
        const QSignalSpy shown(&first, &CSingleInstance::ShowRequested);
        EXPECT_FALSE(first.IsAlreadyRunning());
        EXPECT_FALSE(CSingleInstance(home, kConsoleNames).IsAlreadyRunning());
        EXPECT_TRUE(CSingleInstance(home, kMonitorNames).IsAlreadyRunning());
        EXPECT_TRUE(RunUntil([&] { return shown.size() == 1; }));
    }
    EXPECT_FALSE(CSingleInstance(home, kMonitorNames).IsAlreadyRunning());
}

TEST(SingleInstance, OneThatGivesWayLeavesItsPlaceToTheWaitingNewcomer) {
    const CTempHome home;
    CSingleInstance first(home, kMonitorNames);
    // Each newcomer runs on a thread of its own, since the first answers through this thread's event loop.
    const auto startNewcomer = [&](Duration wait, std::atomic<int>& runs) {
        return std::jthread(
            [&home, wait, &runs] { runs = !CSingleInstance(home, kMonitorNames, wait).IsAlreadyRunning(); });
    };

    std::atomic<int> turnedAway = -1;
    {
        const std::jthread newcomer = startNewcomer(Duration(300), turnedAway);
        EXPECT_TRUE(RunUntil([&] { return turnedAway != -1; }));
    }
    EXPECT_EQ(turnedAway, 0);
    EXPECT_FALSE(first.IsAlreadyRunning());

    QObject::connect(&first, &CSingleInstance::ShowRequested, [&] { first.GiveWay(); });
    std::atomic<int> tookOver = -1;
    const std::jthread newcomer = startNewcomer(std::chrono::seconds(10), tookOver);
    EXPECT_TRUE(RunUntil([&] { return tookOver != -1; }));
    EXPECT_EQ(tookOver, 1);
    EXPECT_TRUE(first.IsAlreadyRunning());
}

}  // namespace
}  // namespace gk::ui
