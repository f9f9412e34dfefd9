#include <gtest/gtest.h>

#include <QProxyStyle>
#include <QSignalSpy>

#include "monitor/node_list_ctrl.h"
#include "monitor/real_event_view.h"
#include "testkit/base/manual_clock.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"

namespace gk::monitor {
namespace {

using namespace testkit;

/// Each row as its icon's name and its texts.
QStringList Described(const QAbstractItemView& list) {
    QStringList rows;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const auto icon = list.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        rows.append(icon.name() + '|' + RowTexts(list, row).join('|'));
    }
    return rows;
}

TEST(NodeLists, ShareOutTheTerminalsByState) {
    CNodeListCtrl normal(CNodeListCtrl::Kind::Normal);
    CNodeListCtrl abnormal(CNodeListCtrl::Kind::Abnormal);
    for (CNodeListCtrl* list : {&normal, &abnormal}) {
        list->Assign({{100, {NodeStatus::Normal, 0x201}},
                      {10, {NodeStatus{9}}},
                      {2, {NodeStatus::NotConnected}},
                      {7, {NodeStatus::FirmwareDiffers}},
                      {8, {NodeStatus::Normal}},
                      {9, {NodeStatus::DatabaseError}}});
        list->Update({2, {NodeStatus::Normal, 0x1}});
        list->Update({5, {NodeStatus::NotRegistered}});
        list->Update({8, {NodeStatus::None}});
        list->Update({9, {NodeStatus::None}});
    }
    EXPECT_EQ(Described(Find<QTableView>(normal)),
              (QStringList{"door-open|2|Normal|Open", "door-closed|10|Synchronize Error|Close",
                           "door-open+mark-warning|100|Synchronize Error|Open"}));
    EXPECT_EQ(Described(Find<QTableView>(abnormal)),
              (QStringList{"terminal-standard+mark-new|5|Not Registered",
                           "terminal-standard+mark-warning|7|Firmware version Error"}));
}

/// As some desktops have it.
class CSingleClickStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ItemView_ActivateItemOnSingleClick) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

TEST(NodeLists, OpenOnDoubleClickOrEnterInEveryStyle) {
    CNodeListCtrl normal(CNodeListCtrl::Kind::Normal);
    normal.Assign({{2, {NodeStatus::Normal}}, {10, {NodeStatus::Normal}}});
    CSingleClickStyle style;
    ShowWindow(normal);
    const QSignalSpy opened(&normal, &CNodeListCtrl::NodeOpened);
    for (const ViewStyle view : {ViewStyle::Details, ViewStyle::LargeIcons, ViewStyle::SmallIcons}) {
        normal.SetViewStyle(view);
        auto& list = dynamic_cast<QAbstractItemView&>(*normal.currentWidget());
        list.setStyle(&style);
        ClickCell(list, 0);
        DoubleClickCell(list, 1);
        ClickCell(list, 0);
        Press(list, Qt::Key_Return);
        list.setStyle(nullptr);
    }
    const QList<QVariantList> each{{10}, {2}};
    EXPECT_EQ(opened, each + each + each);
}

AccessEvent Access(NodeId node, std::int32_t result = 0) {
    return {At(2024, 1, 31, 8, 5), FixedText<16>("0042"), "<b>Ann", node, "Gate", 128, result};
}

void AwaitRows(const CRealEventView& view) {
    const QSignalSpy appeared(&view, &CRealEventView::RowsAppeared);
    ASSERT_TRUE(RunUntil([&] { return !appeared.isEmpty(); }));
}

TEST(EventView, ShowsTheLatestOnTopUntilCleared) {
    CRealEventView view{CEdition(20)};
    view.Add(Access(1));
    AwaitRows(view);
    view.Add(Access(2));
    view.Clear();
    view.Add(Access(3, 2));
    view.Add(Access(4, 256));
    AwaitRows(view);
    EXPECT_EQ(Described(view),
              (QStringList{"mark-good|31/01/2024 08:05:00|0042|<b>Ann|4|Gate|FingerPrint(All)|Success [0x100]",
                           "mark-error|31/01/2024 08:05:00|0042|<b>Ann|3|Gate|FingerPrint(All)|Access denied [0x2]"}));
}

TEST(EventView, StaysBoundedAndKeepsTheReadersPlace) {
    CRealEventView view{CEdition()};
    ShowWindow(view);
    int number = 0;
    const auto add = [&](int count) {
        for (int each = 0; each < count; ++each) {
            view.Add(Access(++number));
        }
        AwaitRows(view);
    };
    add(CRealEventView::kMaxRows);
    view.SelectRange(500);
    const NodeId onTop = view.Model().At(view.rowAt(0)).node;
    const NodeId selected = view.Selected().at(0).node;

    add(100);
    EXPECT_EQ(view.Model().rowCount(), CRealEventView::kMaxRows);
    EXPECT_EQ(view.Model().Rows().back().node, 101);
    EXPECT_EQ(view.Model().At(view.rowAt(0)).node, onTop);
    EXPECT_EQ(view.Selected().at(0).node, selected);
}

}  // namespace
}  // namespace gk::monitor
