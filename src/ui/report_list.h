#pragma once

#include <utility>
#include <vector>

#include "ui/report_list_ctrl.h"
#include "ui/table_model.h"

namespace gk::ui {

/// A list control together with its rows:
///
///     auto* list = new CReportList<GroupRow>({
///         .id = &GroupRow::id,
///         .columns = {{.title = tr("Group ID"), .width = 80, .number = &GroupRow::id},
///                     {.title = tr("Group Name"), .text = &GroupRow::name}},
///     });
///     list->SortColumn(0);
///     list->Model().Assign(LoadGroups());
template <class Row>
class CReportList : public CReportListCtrl {
public:
    explicit CReportList(TableLayout<Row> layout, QWidget* parent = nullptr)
        : CReportListCtrl(new CTableModel<Row>(std::move(layout)), parent) {}

    CTableModel<Row>& Model() const { return static_cast<CTableModel<Row>&>(*model()); }

    /// Copies, in the order of the list: they stay right whatever happens to the list.
    std::vector<Row> Selected() const {
        std::vector<Row> rows;
        for (const int row : SelectedRows()) {
            rows.push_back(Model().At(row));
        }
        return rows;
    }

    /// Appends the selected rows to a list that may show them in other columns, and selects them there.
    void MoveSelectedItemsTo(CReportList& target) {
        const int first = target.Model().rowCount();
        target.Model().Append(Selected());
        target.SelectRange(first, target.Model().rowCount() - first);
        RemoveSelectedRows();
    }

    /// The copies come before the rows that the target holds.
    void CopyAllItemsTo(CReportList& target) const {
        target.Model().Insert(0, {Model().Rows().begin(), Model().Rows().end()});
    }
};

}  // namespace gk::ui
