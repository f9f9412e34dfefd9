#include "console/shell/frame/main_frame.h"

#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "console/shell/frame/command_set.h"
#include "console/shell/frame/main_view.h"
#include "console/shell/frame/nav_tree_ctrl.h"
#include "console/shell/frame/search_panel.h"
#include "console/shell/frame/view_table.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"
#include "ui/client/display_texts.h"
#include "ui/forms.h"
#include "ui/info_pane_bar.h"
#include "ui/text.h"

namespace gk::console {
namespace {

// Wide enough for the widest list, the log, beside the panes.
constexpr QSize kUsualSize{1400, 760};
constexpr QSize kMinimumSize{640, 480};
constexpr QSize kToolIconSize{22, 22};
constexpr int kPaneWidth = 280;
constexpr int kTreeHeight = 210;

/// On a screen no wider than this, most tools go without their captions.
constexpr int kSmallScreenWidth = 1152;

QToolBar* MakeToolBar() {
    auto* bar = new QToolBar;
    bar->setMovable(false);
    bar->setIconSize(kToolIconSize);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

}  // namespace

CMainFrame::CMainFrame(const Context& context, const Screens& screens)
    : m_context(context),
      m_stack(new QStackedWidget),
      m_startView(new CMainView(context.edition)),
      m_login(ui::MakePlainLabel()) {
    setWindowTitle(ui::ProductName(ui::Product::Console));
    setContextMenuPolicy(Qt::NoContextMenu);
    setMinimumSize(kMinimumSize);
    resize(kUsualSize.boundedTo(screen()->availableSize()));
    CreateViews(screens);
    CreatePanes();
    BuildMainMenu();
    BuildToolBars();
    statusBar()->addPermanentWidget(m_login);

    connect(&context.views, &CViews::CurrentChanged, this, &CMainFrame::ShowCurrentView);
    connect(&context.session, &CServerSession::LoginChanged, this, &CMainFrame::ShowLogin);
    ShowCurrentView();
    ShowLogin();
    m_tree->setFocus();
}

CMainFrame::~CMainFrame() {
    // A list that is being torn down can still announce that its selection is gone.
    m_context.views.disconnect();
}

void CMainFrame::CreateViews(const Screens& screens) {
    m_stack->addWidget(m_startView);
    for (const auto& [id, create] : screens.views) {
        CView* const view = create(m_context).release();
        m_stack->addWidget(view);
        m_context.views.Add(id, *view);
    }

    // The view's tools lie over the view alone, so the tree does not move under the pointer when they appear.
    m_viewTools = MakeToolBar();
    setCentralWidget(new QWidget);
    auto* layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_viewTools);
    layout->addWidget(m_stack);
}

void CMainFrame::CreatePanes() {
    m_tree = new CNavTreeCtrl(m_context);
    auto* searchPanel = new CSearchPanel(m_context);
    m_context.commands.Attach(*this, *searchPanel);

    ui::CInfoPaneBar panes(*this, Qt::LeftDockWidgetArea, {tr("Information Management"), m_tree},
                           {tr("Detail Information"), searchPanel});
    panes.Resize(kPaneWidth, kTreeHeight, height() - kTreeHeight);
    const auto addToggle = [&](int pane, const QString& text, const char* icon) {
        m_paneToggles.append(panes.ToggleAction(pane));
        m_paneToggles.back()->setText(text);
        m_paneToggles.back()->setIcon(QIcon::fromTheme(icon));
    };
    addToggle(0, tr("Information &Management"), "view-list-tree");
    addToggle(1, tr("&Detail Information"), "documentinfo");
}

void CMainFrame::BuildMainMenu() {
    using enum Command;
    const auto add = [this](const QString& title, const std::vector<MenuItem>& items) {
        QMenu* const menu = menuBar()->addMenu(title);
        m_context.commands.FillMenu(*menu, items);
        return menu;
    };

    add(tr("&File"), {Search, Separator, Enroll, Delete, Properties, Separator, Reconnect, Separator, Close});
    QMenu* const view =
        add(tr("&View"), {ViewUsers, ViewGroups, ViewTerminals, ViewAuthLog, ViewSysLog, ViewPrivileges, Separator});
    view->addActions(m_paneToggles);
    m_context.commands.FillMenu(*view, {Separator, Refresh});
    add(tr("Termi&nal Settings"), {NodeOption, NodeDevice, Separator, NodeTime, NodeLogo, NodeFirmware, TAMenu,
                                   TimezoneUpdate, Separator, OpenDoor});
    add(tr("User &Synchronize"), {SyncList, Separator, SyncAllData, UserListCompare});
    add(tr("&Tool"), {Monitoring, ExportExcel, ExportOem, Separator, Settings, ApbSetting, MessageSetting});
    add(tr("&Help"), {About});
}

void CMainFrame::BuildToolBars() {
    const CCommandSet& commands = m_context.commands;
    QToolBar* const tools = MakeToolBar();
    addToolBar(tools);
    tools->addActions(m_paneToggles);
    tools->addSeparator();
    tools->addAction(&commands.Action(Command::Monitoring));
    const QList<QAction*> captioned = tools->actions();
    for (const Command command : {Command::Settings, Command::TimezoneSetting, Command::Refresh}) {
        tools->addAction(&commands.Action(command));
    }
    tools->addSeparator();
    tools->addActions({&commands.Action(Command::DoorControl), &commands.Action(Command::ExportUserNodes)});

    if (screen()->size().width() > kSmallScreenWidth) return;
    m_viewTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (m_context.edition.AlwaysCaptionsMainToolBar()) return;
    for (QAction* tool : tools->actions()) {
        if (!captioned.contains(tool)) tool->setPriority(QAction::LowPriority);
    }
}

void CMainFrame::ShowCurrentView() {
    CView* const view = m_context.views.Current();
    m_stack->setCurrentWidget(view ? view : m_startView);
    // An operator who walks through the tree keeps the keyboard there.
    if (view && !m_tree->hasFocus()) view->setFocus();

    m_viewTools->clear();
    for (const Command command : SpecOf(m_context.views.CurrentId()).tools) {
        m_viewTools->addAction(&m_context.commands.Action(command));
    }
    m_viewTools->setVisible(view != nullptr);
}

void CMainFrame::ShowLogin() {
    for (QAction* toggle : m_paneToggles) {
        toggle->setEnabled(m_context.session.IsLoggedIn());
    }
    const ui::ConnectionSettings& connection = m_context.session.Connection();
    m_login->setText(m_context.session.IsLoggedIn() ? tr("%1 at %2")
                                                          .arg(ui::MaskedUserId(connection.userId, m_context.edition),
                                                               ui::ToQString(connection.serverAddress))
                                                    : tr("Not Connected"));
}

}  // namespace gk::console
