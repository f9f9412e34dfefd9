#pragma once

#include <QHash>
#include <QLabel>
#include <QMainWindow>

#include "monitor/node_list_ctrl.h"
#include "monitor/real_event_view.h"
#include "monitor/warning_dlg.h"
#include "ui/client/client_session.h"
#include "ui/info_pane_bar.h"

namespace gk::monitor {

/// The monitor's window: the live accesses, and under them the terminals that work and those that do not.
class CMainFrame final : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(ui::CClientSession& session, WarningSettings warningSettings, CSoundPlayer& player);

    /// Fills both terminal lists from the server. After a failure, which is reported, they keep their rows.
    void LoadNodeList();

    /// Adds the terminal's name, as far as the last `LoadNodeList` told it.
    void AddAccess(AccessEvent event);
    void UpdateNode(const NodeRow& row);
    void ShowWarning(const QString& line);
    void ShowDisconnected();

    /// Whether the server has closed the connection. Such a monitor shows nothing new again.
    bool HasLostServer() const { return m_serverLost; }

private:
    void TakeFirstSize();
    void BuildMenuBar();
    void BuildViewCommands(QMenu& menu, QToolBar& toolBar);
    QList<QAction*> MakeViewStyleActions();
    void ComeForward();
    void OnWarningSetting();

    ui::CClientSession& m_session;
    WarningSettings m_warningSettings;
    /// A terminal keeps its name after it has been removed, for the events that it sent before.
    QHash<NodeId, QString> m_nodeNames;

    CRealEventView* m_events;
    CNodeListCtrl* m_normalNodes;
    CNodeListCtrl* m_abnormalNodes;
    ui::CInfoPaneBar m_paneBar;
    QLabel* m_linkState;
    /// A window of its own, so that it answers while a dialog holds the frame.
    CWarningDlg m_warnings;
    bool m_editingWarnings = false;
    bool m_serverLost = false;
};

}  // namespace gk::monitor
