#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include <QIcon>

#include "ui/report_model.h"

namespace gk::ui {

/// How one column shows a `Row`. A getter may be a pointer to a member: `.text = &UserRow::name`.
template <class Row>
struct Column {
    QString title;
    int width = 100;
    std::function<QString(const Row&)> text;

    /// Makes the column sort by this value and not by its text. Without a `text` it is also what the cell shows.
    std::function<std::int64_t(const Row&)> number;
    std::function<QIcon(const Row&)> icon;

    /// Gives the cell a check box. A column that has nothing else sorts the ticked rows first.
    bool Row::*checked = nullptr;

    /// Asked before the operator ticks the box, never before he clears it. False leaves it clear; it may have told him
    /// why.
    std::function<bool(const Row&)> mayTick;
    /// The same before he clears it.
    std::function<bool(const Row&)> mayClear;

    /// Make it a combo column: what there is to choose, and how the row takes the choice at a place in that list.
    std::function<QStringList()> choices;
    std::function<void(Row&, int choice)> choose;
};

template <class Row>
struct TableLayout {
    std::function<QVariant(const Row&)> id;  ///< May be left out where rows are never looked up.
    std::vector<Column<Row>> columns;
};

/// A list of typed rows. Cells are made from the rows as they are painted, so a row keeps its real values and
/// masking is a matter of a column's `text`.
template <class Row>
class CTableModel : public CReportModel {
public:
    explicit CTableModel(TableLayout<Row> layout, QObject* parent = nullptr)
        : CReportModel(parent), m_layout(std::move(layout)) {}

    const std::deque<Row>& Rows() const { return m_rows; }
    const Row& At(int row) const { return m_rows.at(row); }

    int FindRow(const QVariant& id) const override {
        const auto found = std::ranges::find_if(m_rows, [&](const Row& row) { return m_layout.id(row) == id; });
        return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
    }

    /// Replaces all rows, and sorts them when the list is sorted.
    void Assign(std::vector<Row> rows) {
        beginResetModel();
        m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        endResetModel();
        SortAgain();
    }
    void Clear() { Assign({}); }

    /// Puts the rows before `place`, whatever the sort order.
    void Insert(int place, std::vector<Row> rows) {
        if (rows.empty()) return;
        beginInsertRows({}, place, place + static_cast<int>(rows.size()) - 1);
        m_rows.insert(m_rows.begin() + place, std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
        endInsertRows();
    }
    void Append(std::vector<Row> rows) { Insert(rowCount(), std::move(rows)); }

    /// Appends the rows to rows in order, and sorts them in when the list is sorted.
    void Add(std::vector<Row> rows) {
        const int count = static_cast<int>(rows.size());
        Append(std::move(rows));
        SortInLast(count);
    }

    /// Replaces the row of the same ID or adds a new one, and sorts when the list is sorted.
    void Put(Row row) {
        const int place = FindRow(m_layout.id(row));
        if (place < 0) {
            Append({std::move(row)});
        } else {
            Replace(place, std::move(row));
        }
        SortAgain();
    }

    void Replace(int place, Row row) {
        m_rows.at(place) = std::move(row);
        RowChanged(place);
    }

    /// Drops the rows beyond the first `count`.
    void Truncate(int count) { removeRows(count, rowCount() - count); }

    /// False when no row has the ID.
    bool Remove(const QVariant& id) { return removeRows(FindRow(id), 1); }

    bool removeRows(int first, int count, const QModelIndex& parent = {}) override {
        if (first < 0 || count <= 0 || first + count > rowCount(parent)) return false;
        beginRemoveRows({}, first, first + count - 1);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
        endRemoveRows();
        return true;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_layout.columns.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        if (role == Qt::DisplayRole) return m_layout.columns[section].title;
        return role == kWidthRole ? m_layout.columns[section].width : QVariant();
    }

    QVariant data(const QModelIndex& cell, int role) const override {
        if (!cell.isValid()) return {};
        const Row& row = m_rows[cell.row()];
        const Column<Row>& column = m_layout.columns[cell.column()];
        if (role == Qt::DisplayRole && column.text) return column.text(row);
        if (role == Qt::DisplayRole && column.number) return QString::number(column.number(row));
        if (role == Qt::DecorationRole && column.icon) return column.icon(row);
        if (role == Qt::CheckStateRole && column.checked) return row.*column.checked ? Qt::Checked : Qt::Unchecked;
        if (role == kIdRole && m_layout.id) return m_layout.id(row);
        if (role == kChoicesRole && column.choices) return column.choices();
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& cell) const override {
        Qt::ItemFlags result = CReportModel::flags(cell);
        if (!cell.isValid()) return result;
        result.setFlag(Qt::ItemIsUserCheckable, m_layout.columns[cell.column()].checked != nullptr);
        return result.setFlag(Qt::ItemIsEditable, m_layout.columns[cell.column()].choose != nullptr);
    }

    bool setData(const QModelIndex& cell, const QVariant& value, int role) override {
        if (!cell.isValid()) return false;
        Row& row = m_rows[cell.row()];
        const Column<Row>& column = m_layout.columns[cell.column()];
        if (role == Qt::CheckStateRole && column.checked) {
            const bool ticked = value.toInt() == Qt::Checked;
            if (ticked && !(row.*column.checked) && column.mayTick && !column.mayTick(row)) return false;
            if (!ticked && row.*column.checked && column.mayClear && !column.mayClear(row)) return false;
            row.*column.checked = ticked;
        } else if (role == Qt::EditRole && column.choose) {
            column.choose(row, value.toInt());
        } else {
            return false;
        }
        RowChanged(cell.row());
        emit CellEdited(cell.row(), cell.column());
        return true;
    }

private:
    SortKey KeyOf(int place, int section) const override {
        const Row& row = m_rows[place];
        const Column<Row>& column = m_layout.columns[section];
        if (column.number) return {.number = column.number(row)};
        if (column.text) return {.text = column.text(row)};
        return {.number = column.checked && row.*column.checked ? 0 : 1};
    }

    void Rearrange(const std::vector<int>& order) override {
        std::deque<Row> sorted;
        for (const int place : order) {
            sorted.push_back(std::move(m_rows[place]));
        }
        m_rows = std::move(sorted);
    }

    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

    TableLayout<Row> m_layout;
    std::deque<Row> m_rows;
};

}  // namespace gk::ui
