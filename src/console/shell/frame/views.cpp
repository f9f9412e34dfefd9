#include "console/shell/frame/views.h"

#include <algorithm>

#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

template <class Row>
ui::CTableModel<Row>* RowsOf(const CView* view) {
    return view ? dynamic_cast<ui::CTableModel<Row>*>(view->List().model()) : nullptr;
}

}  // namespace

CViews::CViews(CServerSession& session) : m_session(session) {
    connect(&session, &CServerSession::LoginChanged, this, &CViews::OnLoginChanged);
}

void CViews::Add(ViewId id, CView& view) {
    m_views[id] = &view;
    connect(&view, &CView::BusyChanged, this, &CViews::BusyChanged);
    connect(&view.List(), &ui::CReportListCtrl::SelectionChanged, this, &CViews::ListChanged);
    const QAbstractItemModel* const rows = view.List().model();
    connect(rows, &QAbstractItemModel::modelReset, this, &CViews::ListChanged);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &CViews::ListChanged);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &CViews::ListChanged);
    connect(rows, &QAbstractItemModel::dataChanged, this, &CViews::ListChanged);
}

CView* CViews::Find(ViewId id) const {
    const auto found = m_views.find(id);
    return found == m_views.end() ? nullptr : found->second.data();
}

ui::CTableModel<UserRow>* CViews::Users() const {
    return RowsOf<UserRow>(Find(ViewId::Users));
}

ui::CTableModel<NodeRow>* CViews::Terminals() const {
    return RowsOf<NodeRow>(Find(ViewId::Terminals));
}

bool CViews::IsAvailable(ViewId id) const {
    if (id == ViewId::Start) return true;
    return Find(id) && m_session.IsLoggedIn() && (id != ViewId::Privileges || m_session.IsSuperManager());
}

void CViews::SwitchView(ViewId id) {
    if (id == m_current || !IsAvailable(id)) return;
    if (m_current == ViewId::Terminals) m_session.Portiva().StopRealtimeEvent();
    m_current = id;
    emit CurrentChanged();
    Enter();
}

bool CViews::IsAnyBusy() const {
    return std::ranges::any_of(m_views, [](const auto& view) { return view.second && view.second->IsBusy(); });
}

void CViews::OnLoginChanged() {
    if (m_session.IsLoggedIn()) return IsAvailable(m_current) ? Enter() : SwitchView(ViewId::Start);
    for (const auto& [id, view] : m_views) {
        if (view) view->Clear();
    }
}

void CViews::Enter() {
    CView* const view = Current();
    if (!view) return;
    const bool live = m_current == ViewId::Terminals;
    // Before the load, or a status that changes in between would be missed.
    if (live) m_session.Portiva().StartRealtimeEvent();
    if (live || view->ListedCount() == 0) view->Refresh();
}

}  // namespace gk::console
