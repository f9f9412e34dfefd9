#include "ui/info_pane_bar.h"

namespace gk::ui {
namespace {

constexpr int kMinimumPaneSide = 100;

}  // namespace

CInfoPaneBar::CInfoPaneBar(QMainWindow& window, Qt::DockWidgetArea edge, const Pane& first, const Pane& second)
    : m_window(window),
      m_along(edge == Qt::LeftDockWidgetArea || edge == Qt::RightDockWidgetArea ? Qt::Vertical : Qt::Horizontal) {
    for (const Pane& pane : {first, second}) {
        auto* dock = new QDockWidget(pane.title, &window);
        dock->setObjectName(pane.title);
        dock->setFeatures(QDockWidget::DockWidgetClosable);
        pane.content->setMinimumSize(pane.content->minimumSizeHint().expandedTo({kMinimumPaneSide, kMinimumPaneSide}));
        dock->setWidget(pane.content);
        window.addDockWidget(edge, dock, m_along);
        m_panes.append(dock);
    }
}

void CInfoPaneBar::Resize(int thickness, int firstLength, int secondLength) {
    m_window.resizeDocks(m_panes, {thickness, thickness}, m_along == Qt::Vertical ? Qt::Horizontal : Qt::Vertical);
    m_window.resizeDocks(m_panes, {firstLength, secondLength}, m_along);
}

}  // namespace gk::ui
