#include "ui/report_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest/qtestmouse.h>

#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "ui/icons.h"

namespace gk::ui {
namespace {

using namespace testkit;

struct Person {
    int id = 0;
    QString name;
    bool master = false;
    QString shift;
};

enum PersonColumn { kId, kName, kMaster, kShift };

TableLayout<Person> PersonLayout() {
    QStringList shifts = {"Day long", "Day", "Night"};
    return {.id = &Person::id,
            .columns = {
                {.title = "ID", .number = &Person::id, .icon = [](const Person&) { return MarkIcon(Mark::Good); }},
                {.title = "Name", .text = &Person::name},
                {.title = "Master", .width = 40, .checked = &Person::master},
                {.title = "Shift",
                 .text = &Person::shift,
                 .choices = [=] { return shifts; },
                 .choose = [=](Person& person, int choice) { person.shift = shifts[choice]; }},
            }};
}

class ReportList : public testing::Test {
protected:
    ReportList() {
        m_list.Model().Assign({{10000, "Ann", false, "Day"}, {12, "bob", true}, {9999, "Cy"}, {100, "Ann", true}});
        ShowWindow(m_list);
    }

    void ClickHeader(int column) {
        const QHeaderView& header = *m_list.horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, {header.sectionViewportPosition(column) + 15, 5});
    }

    QString Ids() const { return ColumnTexts(m_list, kId).join(' '); }

    CReportList<Person> m_list{PersonLayout()};
    QAbstractItemModelTester m_contract{&m_list.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ReportList, SortsByValueAndKeepsTheSelectionWithItsRow) {
    m_list.SelectId(9999);
    m_list.SortColumn(kId);
    EXPECT_EQ(Ids(), "12 100 9999 10000");
    SaveScreenshot(m_list, "report_list");
    ClickHeader(kId);
    EXPECT_EQ(Ids(), "10000 9999 100 12");
    ClickHeader(kName);
    EXPECT_EQ(Ids(), "10000 100 9999 12");
    ClickHeader(kMaster);
    EXPECT_EQ(Ids(), "100 12 10000 9999");
    EXPECT_EQ(m_list.SelectedIds(), QVariantList{9999});
}

TEST_F(ReportList, RowsThatComeLaterTakeTheirPlace) {
    m_list.SortColumn(kId, Qt::DescendingOrder);
    m_list.Model().Put({500, "New"});
    m_list.Model().Put({12, "Renamed"});
    EXPECT_TRUE(m_list.Model().Remove(100));
    EXPECT_FALSE(m_list.Model().Remove(100));
    EXPECT_EQ(ColumnTexts(m_list, kName), (QStringList{"Ann", "Cy", "New", "Renamed"}));

    m_list.Model().Assign({{1}, {3}, {2}});
    EXPECT_EQ(Ids(), "3 2 1");

    // Rows added in the list's order stay where they come, and others are sorted in.
    QSignalSpy reorders(&m_list.Model(), &QAbstractItemModel::layoutChanged);
    m_list.Model().Add({{0}, {-1}});
    EXPECT_EQ(reorders.count(), 0);
    m_list.Model().Add({{-2}, {5}, {4}});
    EXPECT_EQ(Ids(), "5 4 3 2 1 0 -1 -2");
    EXPECT_EQ(reorders.count(), 1);
}

TEST_F(ReportList, MovedRowsKeepTheirRealIdsBehindAMask) {
    CReportList<Person> masked({.id = &Person::id, .columns = {{.text = [](const Person&) { return "****"; }}}});
    masked.Model().Assign({{7}});
    m_list.MoveSelectedItemsTo(masked);
    EXPECT_EQ(masked.Model().rowCount(), 1);

    for (const int row : {3, 0, 2}) {
        ClickCell(m_list, row, kName, Qt::ControlModifier);
    }
    m_list.MoveSelectedItemsTo(masked);
    EXPECT_EQ(Ids(), "12");
    EXPECT_EQ(ColumnTexts(masked, 0), QStringList(4, "****"));
    EXPECT_EQ(masked.SelectedIds(), (QVariantList{10000, 9999, 100}));

    masked.CopyAllItemsTo(m_list);
    EXPECT_EQ(Ids(), "7 10000 9999 100 12");
}

TEST_F(ReportList, WorksByKeyboard) {
    const QSignalSpy opened(&m_list, &CReportListCtrl::RowOpened);
    Press(m_list, Qt::Key_End);
    Press(m_list, Qt::Key_1);
    EXPECT_EQ(m_list.SelectedIds(), QVariantList{10000});
    Press(m_list, Qt::Key_9);
    Press(m_list, Qt::Key_5);
    Press(m_list, Qt::Key_Space);
    EXPECT_EQ(m_list.SelectedIds(), QVariantList{9999});
    EXPECT_TRUE(m_list.Model().At(2).master);

    Press(m_list, Qt::Key_Return);
    DoubleClickCell(m_list, 1);
    EXPECT_EQ(opened, (QList<QVariantList>{{2}, {1}}));
}

// A row that the keyboard is on but that Ctrl+Space has deselected opens nothing, and Enter then is the dialog's.
TEST(ReportListInADialog, EnterOpensOnlyASelectedRowAndElsePressesTheDefaultButton) {
    QDialog dialog;
    auto& list = *new CReportList<Person>(PersonLayout(), &dialog);
    list.Model().Assign({{1, "Ann"}, {2, "Bob"}});
    auto& ok = *new QPushButton("OK", &dialog);
    ok.setDefault(true);
    QObject::connect(&ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto& layout = *new QVBoxLayout(&dialog);
    layout.addWidget(&list);
    layout.addWidget(&ok);
    ShowWindow(dialog);
    const QSignalSpy opened(&list, &CReportListCtrl::RowOpened);
    list.setFocus();
    list.SelectRange(1);

    Press(list, Qt::Key_Return);
    EXPECT_EQ(opened, QList<QVariantList>{{1}});
    EXPECT_TRUE(dialog.isVisible());

    Press(list, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(list.SelectedIds().isEmpty());
    ASSERT_EQ(list.currentIndex().row(), 1);
    Press(list, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ReportList, ComboCellTakesAChoiceAndEscapeLeavesIt) {
    const QSignalSpy edited(&m_list.Model(), &CReportModel::CellEdited);
    ClickCell(m_list, 0, kShift);
    auto& combo = Find<QComboBox>(m_list);
    EXPECT_EQ(combo.currentText(), "Day");
    ASSERT_TRUE(RunUntil([&] { return combo.view()->isVisible(); }));
    Press(*combo.view(), Qt::Key_Down);
    Press(*combo.view(), Qt::Key_Return);
    RunPending();

    ClickCell(m_list, 1, kShift);
    Press(Find<QComboBox>(m_list), Qt::Key_Escape);
    RunPending();
    EXPECT_EQ(ColumnTexts(m_list, kShift), (QStringList{"Night", "", "", ""}));
    EXPECT_EQ(edited, (QList<QVariantList>{{0, kShift}}));
    EXPECT_EQ(m_list.findChild<QComboBox*>(), nullptr);
}

TEST_F(ReportList, VetoKeepsABoxClearButNeverStopsClearingIt) {
    TableLayout<Person> layout = PersonLayout();
    QStringList asked;
    layout.columns[kMaster].mayTick = [&](const Person& person) {
        asked.append(person.name);
        return person.name != "Cy";
    };
    CReportList<Person> list(std::move(layout));
    list.Model().Assign({{1, "Ann"}, {2, "bob", true}, {3, "Cy"}});
    const QSignalSpy edited(&list.Model(), &CReportModel::CellEdited);
    ShowWindow(list);

    for (const int row : {0, 1, 2}) {
        list.SelectRange(row);
        Press(list, Qt::Key_Space);
    }
    EXPECT_EQ(asked, (QStringList{"Ann", "Cy"}));
    EXPECT_TRUE(list.Model().At(0).master);
    EXPECT_FALSE(list.Model().At(1).master);
    EXPECT_FALSE(list.Model().At(2).master);
    EXPECT_EQ(edited.count(), 2);
}

}  // namespace
}  // namespace gk::ui
