#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The main window: menus, tool bars, the navigation tree and the search panel around the view that is on show.
class CMainFrame final : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(const Context& context, const Screens& screens);
    ~CMainFrame() override;

private:
    void CreateViews(const Screens& screens);
    void CreatePanes();
    void BuildMainMenu();
    void BuildToolBars();
    void ShowCurrentView();
    void ShowLogin();

    const Context& m_context;
    QStackedWidget* m_stack;
    QWidget* m_startView;
    QWidget* m_tree = nullptr;
    QToolBar* m_viewTools = nullptr;
    QList<QAction*> m_paneToggles;
    QLabel* m_login;
};

}  // namespace gk::console
