#include "ui/report_model.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace gk::ui {

void CReportModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) return;
    m_sortColumn = column;
    m_sortOrder = order;
    SortAgain();
}

bool CReportModel::Before(const SortKey& first, const SortKey& second) const {
    const SortKey& a = m_sortOrder == Qt::AscendingOrder ? first : second;
    const SortKey& b = m_sortOrder == Qt::AscendingOrder ? second : first;
    return a.number != b.number ? a.number < b.number : a.text < b.text;
}

void CReportModel::SortInLast(int count) {
    if (m_sortColumn < 0 || count <= 0) return;
    const int rows = rowCount();
    std::optional<SortKey> previous;
    for (int row = std::max(rows - count - 1, 0); row < rows; ++row) {
        SortKey key = KeyOf(row, m_sortColumn);
        if (previous && Before(key, *previous)) return SortAgain();
        previous = std::move(key);
    }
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
    std::stable_sort(order.begin(), order.end(),
                     [&](int first, int second) { return Before(keys[first], keys[second]); });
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
