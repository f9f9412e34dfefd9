#include "monitor/main_frame.h"

#include <utility>

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>

#include "monitor/errors.h"
#include "monitor/login_event_detail_dlg.h"
#include "monitor/node_detail_dlg.h"
#include "monitor/warning_setting_dlg.h"
#include "ui/about_dlg.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::monitor {
namespace {

/// At first the accesses show every column and this many rows, above terminal lists of a quarter of their height:
/// that fits a screen of 1280 x 800 with its panel and the window's title.
constexpr int kFirstRows = 20;
constexpr int kPaneShare = 4;
constexpr QSize kMinimumSize{640, 480};

}  // namespace

CMainFrame::CMainFrame(ui::CClientSession& session, WarningSettings warningSettings, CSoundPlayer& player)
    : m_session(session),
      m_warningSettings(std::move(warningSettings)),
      m_events(new CRealEventView(session.Edition())),
      m_normalNodes(new CNodeListCtrl(CNodeListCtrl::Kind::Normal)),
      m_abnormalNodes(new CNodeListCtrl(CNodeListCtrl::Kind::Abnormal)),
      m_paneBar(*this, Qt::BottomDockWidgetArea, {tr("Normal status Nodes"), m_normalNodes},
                {tr("Abnormal status Nodes"), m_abnormalNodes}),
      m_linkState(ui::MakePlainLabel(tr("Ready"))),
      m_warnings(m_warningSettings, player) {
    setWindowTitle(ui::ProductName(ui::Product::Monitor));
    setCentralWidget(m_events);
    statusBar()->addWidget(m_linkState);
    BuildMenuBar();
    setMinimumSize(kMinimumSize);
    TakeFirstSize();
    m_events->setFocus();
    m_warnings.setAttribute(Qt::WA_QuitOnClose, false);  // The program ends with the frame.

    connect(m_events, &CRealEventView::RowsAppeared, this, &CMainFrame::ComeForward);
    connect(m_events, &CRealEventView::RowOpened, this, [this](int row) {
        const AccessEvent event = m_events->Model().At(row);  // The row moves with the next access.
        CLoginEventDetailDlg::Show(m_session.Portiva(), m_session.Edition(), event, this);
    });
    for (const CNodeListCtrl* list : {m_normalNodes, m_abnormalNodes}) {
        connect(list, &CNodeListCtrl::NodeOpened, this,
                [this](NodeId node) { CNodeDetailDlg::Show(m_session.Portiva(), node, this); });
    }
    connect(&m_warnings, &CWarningDlg::SettingsRequested, this, &CMainFrame::OnWarningSetting);
}

void CMainFrame::TakeFirstSize() {
    const int rows = m_events->horizontalHeader()->sizeHint().height() +
                     kFirstRows * m_events->verticalHeader()->defaultSectionSize() + 2 * m_events->frameWidth();
    const int width = m_events->sizeHint().width();
    resize(width, rows);
    m_paneBar.Resize(rows / kPaneShare, width / 2, width / 2);

    // Menus, tool bar, status bar and the panes' titles take what they need; the rest is the accesses'.
    layout()->activate();
    resize(width, height() + rows - m_events->height());
    m_paneBar.Resize(rows / kPaneShare, width / 2, width / 2);
    ui::ResizeWithinScreen(*this, size());
}

void CMainFrame::LoadNodeList() {
    const ui::CWaitCursor waiting;
    const auto nodes = m_session.Portiva().get_NodeInfo();
    nodes->put_ListType(NodeListType::States);
    const std::int32_t count = nodes->get_NodeCount();
    if (count > 0) nodes->GetNodeList(0, count);
    if (nodes->get_ErrorCode() != kOk) return ShowListError(m_session.Messages(), nodes->get_ErrorCode());

    std::vector<NodeRow> rows;
    for (const sdk::CNodeList& node : *nodes) {
        m_nodeNames.insert(node.get_NodeID(), ui::ToQString(node.get_NodeName()));
        rows.push_back({.id = node.get_NodeID(), .state = {node.get_NodeStatus(), node.get_NodeStatusExt()}});
    }
    m_normalNodes->Assign(rows);
    m_abnormalNodes->Assign(rows);
}

void CMainFrame::AddAccess(AccessEvent event) {
    event.nodeName = m_nodeNames.value(event.node);
    m_events->Add(std::move(event));
}

void CMainFrame::UpdateNode(const NodeRow& row) {
    m_normalNodes->Update(row);
    m_abnormalNodes->Update(row);
}

void CMainFrame::ShowWarning(const QString& line) {
    ui::BringToFront(*this);
    m_warnings.AddWarning(line);
}

void CMainFrame::ShowDisconnected() {
    // It stays in the status bar, or the window would look like that of a quiet site once the box is closed.
    const QString text = tr("Server was closed. Please restart the program.");
    m_serverLost = true;
    m_linkState->setText(text);
    m_session.Messages().Post({.text = text});
}

void CMainFrame::BuildMenuBar() {
    QToolBar* const toolBar = addToolBar(tr("View"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setAllowedAreas(Qt::TopToolBarArea);
    setContextMenuPolicy(Qt::NoContextMenu);

    menuBar()
        ->addMenu(tr("&File"))
        ->addAction(QIcon::fromTheme("application-exit"), tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);
    BuildViewCommands(*menuBar()->addMenu(tr("&View")), *toolBar);
    menuBar()
        ->addMenu(tr("&Setting"))
        ->addAction(QIcon::fromTheme("configure"), tr("&Warning notification Setting"), this,
                    &CMainFrame::OnWarningSetting);
    menuBar()->addMenu(tr("&Help"))->addAction(QIcon::fromTheme("help-about"), tr("&Version"), this, [this] {
        ui::CAboutDlg about(ui::Product::Monitor, m_session.Edition(), this);
        about.setWindowModality(Qt::WindowModal);
        about.exec();
    });
}

void CMainFrame::BuildViewCommands(QMenu& menu, QToolBar& toolBar) {
    QAction* const normal = m_paneBar.ToggleAction(0);
    normal->setText(tr("&Normal Status Nodes"));
    normal->setIconText(tr("Normal status Nodes"));
    normal->setIcon(ui::TerminalIcon(0, ui::NodeCondition::Normal));
    QAction* const abnormal = m_paneBar.ToggleAction(1);
    abnormal->setText(tr("&Abnormal Status Nodes"));
    abnormal->setIcon(ui::TerminalIcon(0, ui::NodeCondition::Faulty));
    menu.addActions({normal, abnormal});
    menu.addSeparator();
    menu.addActions(MakeViewStyleActions());
    menu.addSeparator();
    menu.addAction(QIcon::fromTheme("view-refresh"), tr("&Refresh"), QKeySequence::Refresh, this,
                   &CMainFrame::LoadNodeList);
    menu.addAction(QIcon::fromTheme("edit-clear-history"), tr("&Clear"), m_events, &CRealEventView::Clear);
    toolBar.addActions(menu.actions());
}

QList<QAction*> CMainFrame::MakeViewStyleActions() {
    auto* group = new QActionGroup(this);
    const auto add = [&](ViewStyle style, const char* icon, const QString& text) {
        QAction* const action = group->addAction(QIcon::fromTheme(icon), text);
        action->setCheckable(true);
        action->setChecked(style == ViewStyle::Details);
        connect(action, &QAction::triggered, this, [this, style] {
            m_normalNodes->SetViewStyle(style);
            m_abnormalNodes->SetViewStyle(style);
        });
    };
    add(ViewStyle::Details, "view-list-details", tr("&Details"));
    add(ViewStyle::LargeIcons, "view-list-icons", tr("&Large Icons"));
    add(ViewStyle::SmallIcons, "view-list-text", tr("&Small Icons"));
    return group->actions();
}

void CMainFrame::ComeForward() {
    // Not while the operator is in one of the monitor's own windows, from which this would take the keyboard.
    if (QApplication::activeWindow()) return;
    raise();
    activateWindow();
}

void CMainFrame::OnWarningSetting() {
    // Both the menu and the warning window ask for it, and neither is blocked while the other's dialog is open.
    if (m_editingWarnings) return;
    const QScopedValueRollback editing(m_editingWarnings, true);
    CWarningSettingDlg dialog(m_warningSettings, m_warnings.isVisible() ? static_cast<QWidget*>(&m_warnings) : this);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) return;
    m_warningSettings = dialog.Settings();
    m_session.Save(m_warningSettings.ToSettings());
}

}  // namespace gk::monitor
