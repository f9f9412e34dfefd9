// The time-and-attendance menus: their items, and the dialog that copies them to terminals, against the real server
// and virtual terminals.

#include <QStyleOptionViewItem>
#include <QTest>

#include "console/operations/attendance_menu_dlg.h"
#include "console/operations/menu_entry_dlg.h"
#include "sdk/node_info.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr int kEdition = 20;  // The one that has the menus

TEST(AttendanceMenuItems, CarryTheShownNumberBeforeTheNameAndLoseItOnTheWayBack) {
    struct Case {
        AttendanceMenu menu;
        int place;
        std::string_view text;
    };
    for (const Case& test :
         {Case{AttendanceMenu::Attendance, 0, "1.Work"}, Case{AttendanceMenu::Attendance, 8, "9.Work"},
          Case{AttendanceMenu::Attendance, 9, "10.Work"}, Case{AttendanceMenu::ClosingTime, 0, "11.Work"},
          Case{AttendanceMenu::ClosingTime, 9, "20.Work"}}) {
        std::vector<MenuEntry> entries;
        for (int place = 0; place <= test.place; ++place) {
            entries.push_back({.number = FirstMenuNumber(test.menu) + place, .name = "Work"});
        }
        const std::vector<GKCustomMenuItem> items = ToMenuItems(entries);
        EXPECT_EQ(items.back().number, test.place + 1);
        EXPECT_EQ(items.back().text.View(), test.text);
        const std::vector<MenuEntry> back = FromMenuItems(items, test.menu);
        EXPECT_EQ(back.back().name, "Work") << test.text;
        EXPECT_EQ(back.back().number, entries.back().number);
    }
}

class AttendanceMenuDialog : public COperationTest {
protected:
    AttendanceMenuDialog() : COperationTest({1, 2}) {
        CSiteClient manager(m_site);
        const std::vector<GKCustomMenuItem> attendance = ToMenuItems({{1, "In"}, {2, "Out"}});
        const std::vector<GKCustomMenuItem> closing = ToMenuItems({{11, "Lunch"}});
        EXPECT_EQ(manager->get_NodeInfo()->SetCustomMenu2(1, 2, attendance, 0), kOk);
        EXPECT_EQ(manager->get_NodeInfo()->SetCustomMenu2(1, 1, closing, 1), kOk);
    }

    void InDialog(const std::vector<NodeId>& selected, const std::function<void(CAttendanceMenuDlg&)>& script) {
        ShowTerminals(selected, {.edition = kEdition});
        In<CAttendanceMenuDlg>("T/A Menu Edit", [&](CAttendanceMenuDlg& dialog) {
            script(dialog);
            dialog.reject();
        });
    }

    static QStringList Names(const QWidget& dialog, const QString& menu) {
        return ColumnTexts(Find<ui::CReportListCtrl>(dialog, menu), 1);
    }

    /// Clicks the row's check box itself.
    static void TickByMouse(QAbstractItemView& list, int row) {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = list.visualRect(list.model()->index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    }

    std::vector<GKCustomMenuItem> Menu(NodeId node, AttendanceMenu menu) {
        return Door(node).State().menus[static_cast<std::size_t>(menu)];
    }
};

TEST_F(AttendanceMenuDialog, ATerminalIsDoneOnlyWhenBothMenusWereWritten) {
    // Terminal 2 refuses one of its two writes, the attendance menu's, which goes first, or the closing-time menu's.
    for (const int passing : {0, 1}) {
        SCOPED_TRACE(passing == 0 ? "attendance refused" : "closing time refused");
        InDialog({1}, [&](CAttendanceMenuDlg& dialog) {
            EXPECT_THAT(Names(dialog, "attendance"), ElementsAre("In", "Out"));
            EXPECT_THAT(Names(dialog, "closingTime"), ElementsAre("Lunch"));
            SaveScreenshot(dialog, "attendance_menu");

            Click(dialog, "Select All");
            Door(2).Refuse(TerminalCommand::SetCustomMenu, GKTERMINAL_ERR_SAVE_OPT, 1, passing);
            Click(dialog, "Apply");
            EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [x] Fail"));
            EXPECT_THAT(Labels(dialog), testing::Contains("100%"));
            EXPECT_EQ(Button(dialog, "Apply").text(), "Apply");

            Click(dialog, "Apply");
            EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
        });
        EXPECT_EQ(Menu(2, AttendanceMenu::Attendance), Menu(1, AttendanceMenu::Attendance));
        EXPECT_EQ(Menu(2, AttendanceMenu::ClosingTime), Menu(1, AttendanceMenu::ClosingTime));
        EXPECT_THAT(Door(2).Commands(TerminalCommand::SetCustomMenu), testing::SizeIs(4));
        Door(2).ForgetCommands();
        Door(2).Edit([](TerminalState& state) { state.menus = {}; });
    }
}

TEST_F(AttendanceMenuDialog, TickingATerminalShowsItsMenusUnlessTheShownOnesHoldEdits) {
    CSiteClient manager(m_site);
    ASSERT_EQ(manager->get_NodeInfo()->SetCustomMenu2(2, 1, ToMenuItems({{1, "Early"}}), 0), kOk);
    ASSERT_EQ(manager->get_NodeInfo()->SetCustomMenu2(2, 1, ToMenuItems({{11, "Late"}}), 1), kOk);
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "as read");
        InDialog({1}, [&](CAttendanceMenuDlg& dialog) {
            if (edited) {
                ASSERT_TRUE(Find<ui::CReportListCtrl>(dialog, "attendance").SelectId(2));
                Click(Find<CMenuListGroup>(dialog, "attendanceGroup"), "Delete");
            }
            ui::CReportListCtrl& terminals = dialog.Runner().List();
            TickByMouse(terminals, 1);
            EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]"));
            EXPECT_EQ(Names(dialog, "attendance"), edited ? QStringList{"In"} : QStringList{"Early"});
            EXPECT_EQ(Names(dialog, "closingTime"), edited ? QStringList{"Lunch"} : QStringList{"Late"});

            // A click on the row itself shows that terminal's menus in place of any edits.
            ClickCell(terminals, 0, 1);
            EXPECT_THAT(Names(dialog, "attendance"), ElementsAre("In", "Out"));
            EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]"));
        });
    }
}

TEST_F(AttendanceMenuDialog, OnlyTheAttendanceNameBoxKeepsToTheCharactersOfAName) {
    InDialog({}, [&](CAttendanceMenuDlg& dialog) {
        for (const auto& [group, kept] :
             {std::pair{"attendanceGroup", "Lunch2 break"}, std::pair{"closingTimeGroup", "Lunch#2 brea"}}) {
            auto& name = Field<QLineEdit>(Find<CMenuListGroup>(dialog, group), "Menu Name");
            Type(name, "Lunch#2 break time");
            EXPECT_EQ(name.text(), QString(kept)) << group;
        }
    });
}

TEST_F(AttendanceMenuDialog, OnlyTheFirstAttendanceModelHasItsMenusShownAtOpening) {
    auto& door = m_site.AddTerminal({.node = 7, .hardwareType = 7});
    CSiteClient manager(m_site);
    ASSERT_EQ(manager->get_NodeInfo()->SetCustomMenu2(7, 1, ToMenuItems({{1, "Shift"}}), 0), kOk);
    ASSERT_EQ(manager->get_NodeInfo()->SetCustomMenu2(7, 1, ToMenuItems({{11, "Break"}}), 1), kOk);
    door.ForgetCommands();

    InDialog({7}, [&](CAttendanceMenuDlg& dialog) {
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ]", "2 [ ]", "7 [x]"));
        EXPECT_TRUE(Names(dialog, "attendance").isEmpty());
        EXPECT_THAT(door.Commands(TerminalCommand::GetCustomMenuSize), testing::IsEmpty());

        ClickCell(dialog.Runner().List(), 2, 1);
        EXPECT_THAT(Names(dialog, "attendance"), ElementsAre("Shift"));
        EXPECT_THAT(Names(dialog, "closingTime"), ElementsAre("Break"));
    });
}

TEST_F(AttendanceMenuDialog, AnEmptyClosingTimeMenuIsRefusedUntilItHasAnEntry) {
    InDialog({1, 2}, [&](CAttendanceMenuDlg& dialog) {
        // Two selected: no terminal's menus are read.
        EXPECT_TRUE(Names(dialog, "attendance").isEmpty());
        ui::CReportListCtrl& terminals = dialog.Runner().List();
        ClickCell(terminals, 0, 1);
        EXPECT_THAT(Names(dialog, "attendance"), ElementsAre("In", "Out"));

        auto& closing = Find<ui::CReportListCtrl>(dialog, "closingTime");
        ASSERT_TRUE(closing.SelectId(11));
        const auto& closingGroup = Find<CMenuListGroup>(dialog, "closingTimeGroup");
        Click(closingGroup, "Delete");
        EXPECT_TRUE(Names(dialog, "closingTime").isEmpty());
        // Ticking a target keeps the edit.
        Click(dialog, "Select All");
        Click(dialog, "Select All");
        TickByMouse(terminals, 0);
        TickByMouse(terminals, 1);
        EXPECT_TRUE(Names(dialog, "closingTime").isEmpty());
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]"));

        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x] Fail", "2 [x] Fail"));

        const auto entry = WhenShown<CMenuEntryDlg>([](CMenuEntryDlg& entryDialog) {
            EXPECT_EQ(FieldText(entryDialog, "Menu No."), "11");
            SaveScreenshot(entryDialog, "menu_entry");
            Type(Field<QLineEdit>(entryDialog, "Menu Name"), "Dinner");
            Click(entryDialog, "Add");
        });
        Click(closingGroup, "Add");
        EXPECT_THAT(Names(dialog, "closingTime"), ElementsAre("Dinner"));

        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
    });
    EXPECT_EQ(Menu(2, AttendanceMenu::ClosingTime).at(0).text.View(), "11.Dinner");
}

}  // namespace
}  // namespace gk::console
