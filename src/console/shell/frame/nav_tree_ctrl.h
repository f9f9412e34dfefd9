#pragma once

#include <QTreeWidget>

#include "console/shell/context.h"
#include "console/shell/frame/view_id.h"

namespace gk::console {

/// A node for each view, under a root that stands for the start view. The node of the view on show is the selected one.
class CNavTreeCtrl final : public QTreeWidget {
    Q_OBJECT

public:
    explicit CNavTreeCtrl(const Context& context);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static ViewId ViewOf(const QTreeWidgetItem& node);

    /// Offers what the operator who is logged in may switch to.
    void FollowSession();
    void FollowView();

    const Context& m_context;
    QList<QTreeWidgetItem*> m_nodes;  ///< By `ViewId`.
};

}  // namespace gk::console
