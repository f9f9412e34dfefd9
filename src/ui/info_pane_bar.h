#pragma once

#include <QDockWidget>
#include <QMainWindow>

namespace gk::ui {

/// Two titled panes that share one edge of a main window. The operator can move the splitters and close either pane;
/// with both closed the bar is gone. The window owns the panes, so this object is only a handle on them.
class CInfoPaneBar {
public:
    struct Pane {
        QString title;
        QWidget* content = nullptr;
    };

    CInfoPaneBar(QMainWindow& window, Qt::DockWidgetArea edge, const Pane& first, const Pane& second);

    /// The bar's distance from the edge, and the lengths of the two panes along it, in pixels.
    void Resize(int thickness, int firstLength, int secondLength);

    /// Shows and hides pane 0 or 1, and is checked while that is shown. Its text may be changed.
    QAction* ToggleAction(int pane) const { return m_panes.at(pane)->toggleViewAction(); }

private:
    QMainWindow& m_window;
    Qt::Orientation m_along;
    QList<QDockWidget*> m_panes;
};

}  // namespace gk::ui
