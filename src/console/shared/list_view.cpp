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
    if (event->reason() != QContextMenuEvent::Mouse) return;
    if (List().SelectedRows().empty()) return m_context.commands.PopupViewMenu(event->globalPos(), m_id);

    const std::vector<MenuItem> items = SelectionMenu();
    if (!items.empty()) m_context.commands.Popup(event->globalPos(), {}, items);
}

}  // namespace gk::console
