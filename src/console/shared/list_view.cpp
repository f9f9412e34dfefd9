#include "console/shared/list_view.h"

#include <QContextMenuEvent>

#include "console/shared/batch_job_dlg.h"

namespace gk::console {

CListViewBase::CListViewBase(const Context& context, ViewId id, ui::CReportListCtrl* list)
    : CView(context, list), m_id(id) {
    list->SortColumn(0);
    connect(list, &ui::CReportListCtrl::RowOpened, this, [this] { m_context.commands.Trigger(Command::Properties); });
}

std::vector<MenuItem> CListViewBase::SelectionMenu() {
    return {Command::Properties, {Command::Refresh, QObject::tr("R&efresh")}};
}

void CListViewBase::RunDeletion(const BatchJob& job) {
    const std::vector<int> selected = List().SelectedRows();
    const bool completed = CBatchJobDlg::Run(m_context, job, window()).has_value();
    if (completed && !selected.empty() && ListedCount() > 0) {
        List().SelectRange(std::min(selected.front(), ListedCount() - 1));
    }
}

void CListViewBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Delete) return CView::keyPressEvent(event);
    if (TakesDeleteKey()) m_context.commands.Trigger(Command::Delete);
}

void CListViewBase::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint point = event->reason() == QContextMenuEvent::Keyboard ? KeyboardMenuPoint() : event->globalPos();
    if (List().SelectedRows().empty()) return m_context.commands.PopupViewMenu(point, m_id);

    const std::vector<MenuItem> items = SelectionMenu();
    if (!items.empty()) m_context.commands.Popup(point, {}, items);
}

QPoint CListViewBase::KeyboardMenuPoint() const {
    // The menu key opens the menu below the row that has the keyboard, or near the list's corner when none is shown.
    constexpr QPoint kCornerOffset{10, 10};
    const ui::CReportListCtrl& list = List();
    const QRect row = list.visualRect(list.currentIndex());
    const bool rowShown = row.isValid() && list.viewport()->rect().intersects(row);
    return list.viewport()->mapToGlobal(rowShown ? QPoint(row.left() + kCornerOffset.x(), row.bottom())
                                                 : kCornerOffset);
}

}  // namespace gk::console
