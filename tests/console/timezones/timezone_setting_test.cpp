// The timezone and holiday editors, against the real server and a virtual terminal on the site's clock.

#include <cstring>

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QtTest/QTest>

#include "console/shell/session/server_session.h"
#include "console/timezones/holiday_add_dlg.h"
#include "console/timezones/holiday_setting_dlg.h"
#include "console/timezones/minute_setting_dlg.h"
#include "console/timezones/timezone_modify_dlg.h"
#include "console/timezones/timezone_setting_dlg.h"
#include "testkit/base/manual_clock.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using Cell = ui::CTimezoneGrid::Cell;

constexpr NodeId kDoor = 1;
constexpr std::uint32_t kCard = 4711;
constexpr int kHolidayRow = 0;
constexpr int kMonday = 1;

struct SiteClock {
    CManualClock clock{At(2026, 12, 28, 12)};  // A Monday
};

class Timezones : protected SiteClock, public CScreenTest {
protected:
    Timezones() : CScreenTest({.clock = &clock}) {
        m_site.AddUser({.id = "0002", .card = kCard, .timezone = 2, .links = {{kDoor, kLinked}}});
        m_door = &m_site.AddTerminal({.node = kDoor});
        Open("Terminal Management", {.clock = &clock});
    }

    static void Click(ui::CTimezoneGrid& grid, Cell cell) {
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(cell).center());
    }

    static void PaintRow(QWidget& dialog, ui::CTimezoneGrid& grid, int row, const QString& paint, int from, int to) {
        testkit::Click(dialog, paint);
        for (int hour = from; hour <= to; ++hour) {
            Click(grid, {row, hour});
        }
    }

    static void RightClick(ui::CTimezoneGrid& grid, Cell cell) {
        const QPoint point = grid.CellRect(cell).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, grid.mapToGlobal(point));
        QApplication::sendEvent(&grid, &event);
    }

    /// The entries of the menu that the right button has opened, whose entry `choice` is then chosen; the menu closes.
    /// Empty when no menu is open.
    static QStringList TakeMenu(const QString& choice = {}) {
        auto* const menu = FindWindow<QMenu>();
        if (!menu) return {};
        QStringList texts;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            texts.append(action->text().remove('&'));
            if (texts.back() == choice) chosen = action;
        }
        menu->close();
        if (chosen) chosen->trigger();
        return texts;
    }

    bool Admitted(OleDate time) {
        clock.SetLocal(time);
        return m_door->PresentCard(kCard).result == kOk;
    }

    CVirtualTerminal* m_door = nullptr;
};

TEST_F(Timezones, HoursMinutesAndHolidaysReachTheServerAndTheTerminal) {
    const auto setting = WhenShown<CTimezoneSettingDlg>([&](CTimezoneSettingDlg& dialog) {
        EXPECT_FALSE(Button(dialog, "OK").isEnabled());
        const auto holidays = WhenShown<CHolidaySettingDlg>([&](CHolidaySettingDlg& lists) {
            const auto add = WhenShown<CHolidayAddDlg>([&](CHolidayAddDlg& list) {
                Fill(list, "Name:", "Winter");
                Find<QCalendarWidget>(list).setSelectedDate(QDate(2026, 12, 25));
                testkit::Click(list, "Select");
                testkit::Click(list, "Select");
                EXPECT_THAT(ColumnTexts(Find<ui::CReportListCtrl>(list), 0), testing::ElementsAre("12 - 25"));
                SaveScreenshot(list, "holiday_list");
                testkit::Click(list, "Add");
            });
            testkit::Click(lists, "Modify...");
            SaveScreenshot(lists, "holiday_setting");
            testkit::Click(lists, "OK");
        });
        testkit::Click(dialog, "Setting holiday list...");
        EXPECT_TRUE(Button(dialog, "OK").isEnabled());

        ClickCell(Find<ui::CReportListCtrl>(dialog), 1);
        const auto modify = WhenShown<CTimezoneModifyDlg>([&](CTimezoneModifyDlg& timezone) {
            auto& grid = Find<ui::CTimezoneGrid>(timezone);
            Fill(timezone, "Timezone name:", "Office");
            Choose(timezone, "Holiday list:", "1 - Winter ");
            PaintRow(timezone, grid, kHolidayRow, "Deny the access", 0, 23);
            PaintRow(timezone, grid, kMonday, "Deny the access", 0, 23);
            PaintRow(timezone, grid, kMonday, "Permit the access", 8, 17);
            {
                const auto minute = WhenShown<CMinuteSettingDlg>([](CMinuteSettingDlg& minutes) {
                    Fill(minutes, " Minute :", "75");
                    EXPECT_EQ(minutes.Minute(), CMinuteSettingDlg::kLastMinute);
                    Fill(minutes, " Minute :", "30");
                    SaveScreenshot(minutes, "minute_setting");
                    testkit::Click(minutes, "OK");
                });
                RightClick(grid, {kMonday, 17});
            }
            EXPECT_EQ(grid.Minute({kMonday, 17}), 30);
            EXPECT_THAT(TakeMenu(), testing::IsEmpty());
            // No change of access there: no question, but the menu of what a click paints.
            RightClick(grid, {kMonday, 12});
            if (auto* menu = FindWindow<QMenu>()) SaveScreenshot(*menu, "timezone_paint_menu");
            EXPECT_THAT(TakeMenu("Open the door"),
                        testing::ElementsAre("Deny the access", "Permit the access", "Open the door"));
            EXPECT_TRUE(Button(timezone, "Open the door").isChecked());
            RightClick(grid, {kMonday, 23});
            EXPECT_THAT(TakeMenu("Permit the access"), testing::SizeIs(3));
            EXPECT_TRUE(Button(timezone, "Permit the access").isChecked());
            SaveScreenshot(timezone, "timezone_modify");
            testkit::Click(timezone, "OK");
        });
        testkit::Click(dialog, "Modify timezone...");
        EXPECT_EQ(FieldText(dialog, "Holiday list code:"), "1");
        SaveScreenshot(dialog, "timezone_setting");
        testkit::Click(dialog, "OK");
    });
    Trigger(Frame(), "Timezone Setting");
    EXPECT_THAT(Messages().Take(), testing::IsEmpty());

    EXPECT_TRUE(Admitted(At(2026, 12, 28, 17, 29)));
    EXPECT_FALSE(Admitted(At(2026, 12, 28, 17, 30)));
    EXPECT_FALSE(Admitted(At(2026, 12, 28, 7, 59)));
    EXPECT_FALSE(Admitted(At(2026, 12, 25, 10)));
    // The terminal holds the server's table, in which the minute ends Monday's access.
    CSiteClient portiva(m_site);
    ASSERT_EQ(portiva->GetTZMinuteSet(0), kOk);
    const std::vector<std::int8_t> server = portiva->get_TZMinSet();
    ASSERT_EQ(server.size(), sizeof(GKTZMinuteTable));
    const GKTZMinuteTable held = m_door->State().minutes;
    EXPECT_EQ(std::memcmp(server.data(), &held, server.size()), 0);
    EXPECT_EQ(held.limits[1][kMonday][17], 30);
}

// Enter on a row opens it, and that is all it does: the dialog of the list waits for its own OK.
TEST_F(Timezones, EnterOpensARowWithoutPressingTheListsOk) {
    const auto setting = WhenShown<CTimezoneSettingDlg>([&](CTimezoneSettingDlg& dialog) {
        const auto holidays = WhenShown<CHolidaySettingDlg>([&](CHolidaySettingDlg& lists) {
            const auto add = WhenShown<CHolidayAddDlg>([&](CHolidayAddDlg& list) {
                Fill(list, "Name:", "Winter");
                testkit::Click(list, "Add");
            });
            auto& rows = Find<ui::CReportListCtrl>(lists);
            rows.setFocus();
            Press(rows, Qt::Key_Return);
            EXPECT_TRUE(lists.isVisible());
            lists.reject();
        });
        testkit::Click(dialog, "Setting holiday list...");

        const auto modify = WhenShown<CTimezoneModifyDlg>([&](CTimezoneModifyDlg& timezone) {
            Fill(timezone, "Timezone name:", "Office");
            testkit::Click(timezone, "OK");
        });
        auto& list = Find<ui::CReportListCtrl>(dialog);
        list.setFocus();
        Press(list, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FieldText(dialog, "Timezone name:"), "Office");
        dialog.reject();
    });
    Trigger(Frame(), "Timezone Setting");
    auto& cache = m_console->Context().timezones;
    ASSERT_EQ(cache.LoadTimezones(), kOk);
    EXPECT_EQ(cache.NameOf(1), "");
}

TEST_F(Timezones, ATimezoneWithoutACodeShowsAndKeepsNoMinutes) {
    constexpr Cell kEight{kMonday, 8};
    const auto setting = WhenShown<CTimezoneSettingDlg>([&](CTimezoneSettingDlg& dialog) {
        auto& cache = m_console->Context().timezones;
        cache.Minutes().limits[0][kEight.row][kEight.hour] = 15;
        cache.Set().timezones[0].code = 0;
        auto& list = Find<ui::CReportListCtrl>(dialog);
        ClickCell(list, 1);
        ClickCell(list, 0);
        EXPECT_EQ(Find<ui::CTimezoneGrid>(dialog).Minute(kEight), 0);

        const auto modify = WhenShown<CTimezoneModifyDlg>([&](CTimezoneModifyDlg& timezone) {
            auto& grid = Find<ui::CTimezoneGrid>(timezone);
            EXPECT_EQ(grid.Minute(kEight), 0);
            Fill(timezone, "Timezone name:", "Night");
            PaintRow(timezone, grid, kMonday, "Deny the access", 0, 7);
            RightClick(grid, {kMonday, 7});  // A change of access, but nowhere to keep its minute: no question.
            testkit::Click(timezone, "OK");
        });
        testkit::Click(dialog, "Modify timezone...");
        // The minutes of the first code belong to another timezone and stay as they were.
        EXPECT_EQ(cache.Minutes().limits[0][kEight.row][kEight.hour], 15);
        testkit::Click(dialog, "Cancel");
    });
    Trigger(Frame(), "Timezone Setting");
}

// The menu of what a click paints comes up where the right button was pressed: on a cell off its centre, on the list
// of dates or on the hint alike.
TEST_F(Timezones, ThePaintMenuComesUpAtThePointerAnywhereInTheModifyDialog) {
    const auto setting = WhenShown<CTimezoneSettingDlg>([&](CTimezoneSettingDlg& dialog) {
        ClickCell(Find<ui::CReportListCtrl>(dialog), 1);
        const auto modify = WhenShown<CTimezoneModifyDlg>([&](CTimezoneModifyDlg& timezone) {
            auto& grid = Find<ui::CTimezoneGrid>(timezone);
            PaintRow(timezone, grid, kMonday, "Deny the access", 0, 23);
            QLabel* hint = nullptr;
            for (QLabel* label : timezone.findChildren<QLabel*>()) {
                if (label->text().startsWith("Click the right button")) hint = label;
            }
            ASSERT_NE(hint, nullptr);
            const struct {
                QWidget* widget;
                QPoint point;
            } places[] = {
                {&grid, grid.CellRect({kMonday, 12}).topLeft() + QPoint(2, 3)},
                {Find<ui::CReportListCtrl>(timezone).viewport(), {5, 5}},
                {hint, {4, 4}},
            };
            for (const auto& [widget, point] : places) {
                SCOPED_TRACE(widget->metaObject()->className());
                const QPoint global = widget->mapToGlobal(point);
                QContextMenuEvent event(QContextMenuEvent::Mouse, point, global);
                QApplication::sendEvent(widget, &event);
                const auto* menu = FindWindow<QMenu>();
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(menu->pos(), global);
                EXPECT_THAT(TakeMenu(), testing::SizeIs(3));
            }
            testkit::Click(timezone, "Cancel");
        });
        testkit::Click(dialog, "Modify timezone...");
        testkit::Click(dialog, "Cancel");
    });
    Trigger(Frame(), "Timezone Setting");
}

// A name of letters of two bytes each stops where its record ends, so the operator sees what is kept.
TEST_F(Timezones, TheNameBoxesTakeNoMoreThanTheirRecordsHold) {
    const QString typed(19, QChar(0xFC));
    const QString held(9, QChar(0xFC));
    const auto setting = WhenShown<CTimezoneSettingDlg>([&](CTimezoneSettingDlg& dialog) {
        const auto holidays = WhenShown<CHolidaySettingDlg>([&](CHolidaySettingDlg& lists) {
            const auto add = WhenShown<CHolidayAddDlg>([&](CHolidayAddDlg& list) {
                Fill(list, "Name:", typed);
                EXPECT_EQ(FieldText(list, "Name:"), held);
                Find<QCalendarWidget>(list).setSelectedDate(QDate(2026, 12, 25));
                testkit::Click(list, "Select");
                testkit::Click(list, "Add");
            });
            testkit::Click(lists, "Modify...");
            EXPECT_EQ(FieldText(lists, "List name:"), held);
            testkit::Click(lists, "Cancel");
        });
        testkit::Click(dialog, "Setting holiday list...");

        ClickCell(Find<ui::CReportListCtrl>(dialog), 1);
        const auto modify = WhenShown<CTimezoneModifyDlg>([&](CTimezoneModifyDlg& timezone) {
            Fill(timezone, "Timezone name:", typed);
            EXPECT_EQ(FieldText(timezone, "Timezone name:"), held);
            testkit::Click(timezone, "OK");
        });
        testkit::Click(dialog, "Modify timezone...");
        EXPECT_EQ(FieldText(dialog, "Timezone name:"), held);
        testkit::Click(dialog, "Cancel");
    });
    Trigger(Frame(), "Timezone Setting");
}

// The widest name that the record holds shows whole where it is typed and where it is shown.
TEST_F(Timezones, TheNameBoxesShowTheLongestName) {
    const QString longest(decltype(GKTimezone2::name)::kMaxLength, 'W');
    const QString longestList(decltype(GKHolidayList::name)::kMaxLength, 'W');
    const auto setting = WhenShown<CTimezoneSettingDlg>([&](CTimezoneSettingDlg& dialog) {
        const auto holidays = WhenShown<CHolidaySettingDlg>([&](CHolidaySettingDlg& lists) {
            const auto add = WhenShown<CHolidayAddDlg>([&](CHolidayAddDlg& list) {
                Fill(list, "Name:", longestList);
                EXPECT_TRUE(ShowsAllOf(Field(list, "Name:")));
                Find<QCalendarWidget>(list).setSelectedDate(QDate(2026, 12, 25));
                testkit::Click(list, "Select");
                testkit::Click(list, "Add");
            });
            testkit::Click(lists, "Modify...");
            EXPECT_TRUE(ShowsAllOf(Field(lists, "List name:")));
            testkit::Click(lists, "Cancel");
        });
        testkit::Click(dialog, "Setting holiday list...");
        ClickCell(Find<ui::CReportListCtrl>(dialog), 1);
        const auto modify = WhenShown<CTimezoneModifyDlg>([&](CTimezoneModifyDlg& timezone) {
            Fill(timezone, "Timezone name:", longest);
            EXPECT_TRUE(ShowsAllOf(Field(timezone, "Timezone name:")));
            testkit::Click(timezone, "OK");
        });
        testkit::Click(dialog, "Modify timezone...");
        EXPECT_EQ(FieldText(dialog, "Timezone name:"), longest);
        EXPECT_TRUE(ShowsAllOf(Field(dialog, "Timezone name:")));
        SaveScreenshot(dialog, "timezone_setting");
        testkit::Click(dialog, "Cancel");
    });
    Trigger(Frame(), "Timezone Setting");
}

TEST_F(Timezones, AnOperatorOtherThanTheSuperManagerIsTurnedAway) {
    {
        CSiteClient manager(m_site);
        const std::int32_t everything = manager.AddPrivilege(
            {.system = kAllFunctions, .user = kAllFunctions, .terminal = kAllFunctions, .log = kAllFunctions});
        manager.AddUser({.id = "0009", .password = std::string(CSite::kManagerPassword), .privilege = everything});
    }
    Open("Terminal Management", {.clock = &clock}, "0009");
    Trigger(Frame(), "Timezone Setting");
    EXPECT_THAT(Messages().Take(),
                testing::ElementsAre(
                    "you don't have the privilege about this function. \n\nPlease ask the system administrator."));
}

}  // namespace
}  // namespace gk::console
