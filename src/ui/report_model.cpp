#include "ui/report_model.h"

#include <algorithm>
#include <numeric>

namespace gk::ui {

void CReportModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) return;
    m_sortColumn = column;
    m_sortOrder = order;
    SortAgain();
}

void CReportModel::SortAgain() {
    if (m_sortColumn < 0) return;
    const int count = rowCount();
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (int row = 0; row < count; ++row) {
        keys.push_back(KeyOf(row, m_sortColumn));
    }

    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int first, int second) {
        const SortKey& a = keys[m_sortOrder == Qt::AscendingOrder ? first : second];
        const SortKey& b = keys[m_sortOrder == Qt::AscendingOrder ? second : first];
        return a.number != b.number ? a.number < b.number : a.text < b.text;
    });
    if (std::ranges::is_sorted(order)) return;

    emit layoutAboutToBeChanged({}, VerticalSortHint);
    Rearrange(order);
    std::vector<int> newPlace(count);
    for (int place = 0; place < count; ++place) {
        newPlace[order[place]] = place;
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& cell : before) {
        after.append(index(newPlace[cell.row()], cell.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, VerticalSortHint);
}

}  // namespace gk::ui
