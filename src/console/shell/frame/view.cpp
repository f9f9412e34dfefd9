#include "console/shell/frame/view.h"

#include <QScopeGuard>
#include <QVBoxLayout>

#include "console/shell/session/reconnect_queue.h"

namespace gk::console {

CView::CView(const Context& context, ui::CReportListCtrl* list) : m_context(context), m_list(list) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(list);
    setFocusProxy(list);
}

QVariant CView::MarkedId() const {
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid() && m_list->selectionModel()->isRowSelected(current.row())) {
        return m_list->model()->index(current.row(), 0).data(ui::CReportModel::kIdRole);
    }
    return SelectedIds().value(0);
}

void CView::Refresh() {
    if (m_busy) return;
    const auto hold = m_context.reconnects.Hold();
    SetBusy(true);
    const auto end = qScopeGuard([this] { SetBusy(false); });
    Load();
}

void CView::Search(const SearchSettings& settings) {
    if (m_busy) return;
    m_search = settings;
    Refresh();
}

void CView::Clear() {
    m_list->model()->removeRows(0, ListedCount());
}

void CView::SetBusy(bool busy) {
    m_busy = busy;
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
    emit BusyChanged();
}

}  // namespace gk::console
