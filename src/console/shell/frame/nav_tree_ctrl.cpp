#include "console/shell/frame/nav_tree_ctrl.h"

#include <QContextMenuEvent>

#include "console/shell/frame/command_set.h"
#include "console/shell/frame/view_table.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

CNavTreeCtrl::CNavTreeCtrl(const Context& context) : m_context(context) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    QFont bold = font();
    bold.setBold(true);
    for (const ViewSpec& view : ViewTable()) {
        auto* node = m_nodes.isEmpty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(m_nodes.front());
        node->setText(0, view.name);
        node->setIcon(0, view.icon);
        node->setFont(0, bold);
        node->setSizeHint(0, {0, fontMetrics().height() * 3 / 2});
        node->setData(0, Qt::UserRole, static_cast<int>(view.id));
        m_nodes.append(node);
    }
    expandAll();
    FollowSession();
    FollowView();

    connect(this, &QTreeWidget::currentItemChanged, this, [this](const QTreeWidgetItem* node) {
        if (node) m_context.views.SwitchView(ViewOf(*node));
    });
    connect(&context.session, &CServerSession::LoginChanged, this, &CNavTreeCtrl::FollowSession);
    connect(&context.views, &CViews::CurrentChanged, this, &CNavTreeCtrl::FollowView);
}

void CNavTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    QTreeWidgetItem* const node = byKey ? currentItem() : itemAt(event->pos());
    if (!node || node->isDisabled()) return;

    const ViewId view = ViewOf(*node);
    if (const CView* const list = m_context.views.Find(view)) list->List().clearSelection();
    m_context.views.SwitchView(view);
    setFocus();
    m_context.commands.PopupViewMenu(
        byKey ? viewport()->mapToGlobal(visualItemRect(node).center()) : event->globalPos(), view);
}

ViewId CNavTreeCtrl::ViewOf(const QTreeWidgetItem& node) {
    return static_cast<ViewId>(node.data(0, Qt::UserRole).toInt());
}

void CNavTreeCtrl::FollowSession() {
    setEnabled(m_context.session.IsLoggedIn());
    if (!m_context.session.IsLoggedIn()) return;
    for (QTreeWidgetItem* node : m_nodes) {
        node->setDisabled(!m_context.views.IsAvailable(ViewOf(*node)));
        node->setHidden(ViewOf(*node) == ViewId::Privileges && !m_context.session.IsSuperManager());
    }
}

void CNavTreeCtrl::FollowView() {
    setCurrentItem(m_nodes.at(static_cast<int>(m_context.views.CurrentId())));
}

}  // namespace gk::console
