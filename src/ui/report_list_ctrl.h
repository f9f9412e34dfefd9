#pragma once

#include <vector>

#include <QTableView>

#include "ui/report_model.h"

namespace gk::ui {

/// The one list control: whole rows are selected, a check box is ticked by mouse or Space, a combo cell opens on a
/// click or F2, and a digit jumps to the next row that begins with it. Screens use the typed `CReportList`.
///
/// Row numbers hold only until the event loop runs again, since live events move rows. Keep IDs instead.
class CReportListCtrl : public QTableView {
    Q_OBJECT

public:
    /// The model must live as long as the list; one without a parent is adopted.
    explicit CReportListCtrl(CReportModel* model, QWidget* parent = nullptr);

    /// Sorts now, and from now on by the header that is clicked: a new column ascending, the same one the other way.
    void SortColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);

    /// In the order of the list.
    std::vector<int> SelectedRows() const;
    QVariantList SelectedIds() const;

    /// Selects only these rows and scrolls the last of them into view.
    void SelectRange(int first, int count = 1);

    /// False, and nothing selected, when no row has the ID.
    bool SelectId(const QVariant& id);

    /// Selects the next row, wrapping round, whose text in the column begins with the number.
    void SelectNextMatch(int value, int column);

    void RemoveSelectedRows();

    QSize sizeHint() const override;

signals:
    /// By a double click, or by Enter on the current row while it is selected. Otherwise Enter goes on to the dialog.
    void RowOpened(int row);
    void SelectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// Of the current row; not valid when it has no such cell.
    QModelIndex FirstCellWith(Qt::ItemFlag flag) const;
    void OpenCombo(const QModelIndex& cell);

    CReportModel* m_model;
    int m_preferredWidth = 0;
};

}  // namespace gk::ui
