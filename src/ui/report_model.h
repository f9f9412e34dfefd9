#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>

namespace gk::ui {

/// What a `CReportListCtrl` shows. This is the half of `CTableModel` that does not depend on the type of the rows.
class CReportModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// The row's real ID, whatever its cells show.
    static constexpr int kIdRole = Qt::UserRole;
    /// The texts from which a combo cell is chosen. The cell is set with the place of the choice.
    static constexpr int kChoicesRole = Qt::UserRole + 1;
    /// Of a header section: the column's first width in pixels.
    static constexpr int kWidthRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    /// -1 when no row has the ID.
    virtual int FindRow(const QVariant& id) const = 0;

    /// Stable, and the selection stays with its rows. The order is remembered for rows that come later.
    void sort(int column, Qt::SortOrder order) override;

signals:
    /// The operator has ticked a box or chosen from a combo; the row holds the new value.
    void CellEdited(int row, int column);

protected:
    /// Numbers count before texts, which are compared by character code.
    struct SortKey {
        std::int64_t number = 0;
        QString text;
    };

    virtual SortKey KeyOf(int row, int column) const = 0;

    /// Puts the row that was at `order[i]` at place `i`.
    virtual void Rearrange(const std::vector<int>& order) = 0;

    /// Applies the remembered order, if there is one.
    void SortAgain();

    /// The same after the last `count` rows were added to rows that were in order. Rows that come in the list's own
    /// order cost no more than their keys.
    void SortInLast(int count);

private:
    /// Whether the first comes before the second in the remembered order.
    bool Before(const SortKey& first, const SortKey& second) const;

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

}  // namespace gk::ui
