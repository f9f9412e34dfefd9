#include "console/sync/sync_user_columns.h"

#include <algorithm>

#include <QScrollBar>

#include "console/sync/user_diff.h"

namespace gk::console {

ui::TableLayout<SyncUserRow> SyncUserColumns(const QString& title, bool withBox, bool withGroup) {
    ui::TableLayout<SyncUserRow> layout{.id = [](const SyncUserRow& row) { return QVariant(row.id); },
                                        .columns = {{.title = title, .width = 150, .text = &SyncUserRow::id}}};
    if (withBox) layout.columns.front().checked = &SyncUserRow::marked;
    if (withGroup) {
        layout.columns.push_back({.title = QObject::tr("Group ID"), .width = 150, .number = [](const SyncUserRow& row) {
                                      return row.group;
                                  }});
    }
    return layout;
}

void ShowCompared(ui::CReportList<SyncUserRow>& list, std::vector<SyncUserRow> rows) {
    constexpr int kRowsBelow = 9;
    list.Model().Assign(std::move(rows));
    const auto& shown = list.Model().Rows();
    list.clearSelection();
    for (int place = 0; place < static_cast<int>(shown.size()); ++place) {
        if (shown[place].marked)
            list.selectionModel()->select(list.model()->index(place, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const auto first = std::ranges::find(shown, true, &SyncUserRow::marked);
    if (first == shown.end()) return;
    const int place = static_cast<int>(first - shown.begin());
    list.scrollTo(list.model()->index(std::min(place + kRowsBelow, list.Model().rowCount() - 1), 0));
    list.scrollTo(list.model()->index(place, 0));
}

namespace {

void Follow(const ui::CReportListCtrl& leader, ui::CReportListCtrl& follower) {
    if (!leader.hasFocus()) return;
    const QModelIndex top = leader.indexAt({0, 0});
    if (!top.isValid()) return;
    const QString id = top.data().toString();
    const QAbstractItemModel& rows = *follower.model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString other = rows.index(row, 0).data().toString();
        if (other < id) continue;
        const int shown = other == id ? row : std::max(row - 1, 0);
        follower.scrollTo(rows.index(shown, 0), QAbstractItemView::PositionAtTop);
        return;
    }
}

}  // namespace

void CoupleScrolling(ui::CReportListCtrl& first, ui::CReportListCtrl& second) {
    for (const auto& pair : {std::pair{&first, &second}, std::pair{&second, &first}}) {
        ui::CReportListCtrl* const leader = pair.first;
        ui::CReportListCtrl* const follower = pair.second;
        QObject::connect(leader->verticalScrollBar(), &QScrollBar::valueChanged, follower,
                         [leader, follower] { Follow(*leader, *follower); });
    }
}

}  // namespace gk::console
