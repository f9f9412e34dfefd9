#pragma once

#include <map>

#include <QPointer>

#include "console/shell/frame/view.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

class CServerSession;

/// The views of the main window and which of them is on show. A screen that has changed a record corrects its row
/// here. The server sends live events exactly while the terminal view is on show.
class CViews final : public QObject {
    Q_OBJECT

public:
    explicit CViews(CServerSession& session);

    /// The window owns the view.
    void Add(ViewId id, CView& view);

    /// Null for the start view and for one that this console does not have.
    CView* Find(ViewId id) const;
    CView* Current() const { return Find(m_current); }
    ViewId CurrentId() const { return m_current; }

    /// The rows of these two views, or null likewise.
    ui::CTableModel<UserRow>* Users() const;
    ui::CTableModel<NodeRow>* Terminals() const;

    /// Whether the operator who is logged in can switch to it.
    bool IsAvailable(ViewId id) const;

    /// Loads the view if it is empty, and the terminal view always.
    void SwitchView(ViewId id);

    bool IsAnyBusy() const;

signals:
    void CurrentChanged();

    /// A view's rows or selection have changed.
    void ListChanged();

    /// A view's load has begun or ended.
    void BusyChanged();

private:
    void OnLoginChanged();
    void Enter();

    CServerSession& m_session;
    std::map<ViewId, QPointer<CView>> m_views;
    ViewId m_current = ViewId::Start;
};

}  // namespace gk::console
