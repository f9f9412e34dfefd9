#pragma once

#include <vector>

#include "console/shared/batch_job.h"
#include "console/shell/frame/command_set.h"
#include "console/shell/frame/view.h"
#include "console/shell/frame/view_id.h"
#include "ui/report_list.h"

namespace gk::console {

/// A view whose list the operator works in. Enter and a double click open the properties, the Delete key deletes, and
/// the right button and the menu key have a menu; all three only fire the main window's commands. Screens derive from
/// `CListView`.
class CListViewBase : public CView {
protected:
    CListViewBase(const Context& context, ViewId id, ui::CReportListCtrl* list);

    /// The menu while rows are selected. None is shown when this is empty.
    virtual std::vector<MenuItem> SelectionMenu();
    virtual bool TakesDeleteKey() const { return true; }

    /// Runs a job that deletes the selected rows. Then the row that has taken the place of the first is selected.
    void RunDeletion(const BatchJob& job);

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPoint KeyboardMenuPoint() const;

    ViewId m_id;
};

/// The same with its rows, which are sorted by the first column until the operator clicks another.
template <class Row>
class CListView : public CListViewBase {
protected:
    CListView(const Context& context, ViewId id, ui::TableLayout<Row> layout)
        : CListViewBase(context, id, new ui::CReportList<Row>(std::move(layout))) {}

    ui::CTableModel<Row>& Model() const { return TypedList().Model(); }
    std::vector<Row> Selected() const { return TypedList().Selected(); }

private:
    ui::CReportList<Row>& TypedList() const { return static_cast<ui::CReportList<Row>&>(List()); }
};

}  // namespace gk::console
