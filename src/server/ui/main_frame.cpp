#include "server/ui/main_frame.h"

#include <chrono>

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>

#include "msg/host_address.h"
#include "protocol/local_messages.h"
#include "ui/about_dlg.h"
#include "ui/icons.h"
#include "ui/status_bar.h"
#include "ui/text.h"

namespace gk::server {
namespace {

constexpr std::chrono::seconds kTrayCheckInterval{5};
constexpr QSize kFirstSize{640, 420};
constexpr int kLeftPaneWidth = 200;
constexpr int kMinPaneWidth = 100;

}  // namespace

CMainFrame::CMainFrame(const CHome& home, CEdition edition, ui::CMessageBoxes& messages)
    : m_home(home),
      m_edition(edition),
      m_messages(messages),
      m_tray(ui::ProductIcon(ui::Product::Server), ui::ProductName(ui::Product::Server), *this) {
    setWindowTitle(ui::ToQString(kServerNames.mailbox));
    resize(kFirstSize);
    BuildTrayMenu();
    BuildBars();
    BuildPanes();
    connect(&m_trayTimer, &QTimer::timeout, this, &CMainFrame::RestoreTrayIcon);
}

void CMainFrame::KeepTrayIcon() {
    RestoreTrayIcon();
    m_trayTimer.start(kTrayCheckInterval);
}

void CMainFrame::RemoveTrayIcon() {
    m_trayTimer.stop();
    m_tray.RemoveIcon();
}

void CMainFrame::BuildTrayMenu() {
    QMenu& menu = m_tray.Menu();
    menu.addAction(tr("Port setting"), this, &CMainFrame::OnPortSetting);
    menu.addSeparator();
    m_tray.SetMenuDefaultItem(menu.addAction(tr("&About..."), this, &CMainFrame::OnAbout));
    menu.addSeparator();
    menu.addAction(tr("&Exit"), this, [this] {
        if (m_messages.Ask(tr("Are you sure you want to exit 'Gatehall'?"))) emit ExitRequested();
    });
}

void CMainFrame::BuildBars() {
    menuBar()->addMenu(tr("&File"))->addAction(tr("E&xit"), this, &CMainFrame::ExitRequested);
    QMenu* const help = menuBar()->addMenu(tr("&Help"));
    help->addAction(QIcon::fromTheme("help-about"), tr("&About Gatehall..."), this, &CMainFrame::OnAbout);

    QToolBar* const tools = addToolBar(tr("Tools"));
    const auto addDisabled = [tools](const char* icon, const QString& text) {
        tools->addAction(QIcon::fromTheme(icon), text)->setEnabled(false);
    };
    addDisabled("edit-cut", tr("Cut"));
    addDisabled("edit-copy", tr("Copy"));
    addDisabled("edit-paste", tr("Paste"));
    tools->addSeparator();
    addDisabled("document-print", tr("Print"));
    tools->addSeparator();
    tools->addActions(help->actions());
    setStatusBar(new ui::CStatusBar);
}

void CMainFrame::BuildPanes() {
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    auto* splitter = new QSplitter;
    for (QWidget* pane : std::initializer_list<QWidget*>{tree, new QPlainTextEdit}) {
        pane->setMinimumWidth(kMinPaneWidth);
        splitter->addWidget(pane);
    }
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({kLeftPaneWidth, width() - kLeftPaneWidth});
    setCentralWidget(splitter);
}

void CMainFrame::RestoreTrayIcon() {
    if (!m_tray.SetTooltipText(ui::ProductName(ui::Product::Server))) m_tray.AddIcon();
}

void CMainFrame::OnAbout() {
    ui::CAboutDlg about(ui::Product::Server, m_edition);
    const ui::CTrayIcon::CMenuPause pause(m_tray, about);
    about.exec();
}

void CMainFrame::OnPortSetting() {
    CPortSettingDlg dialog(m_home, ui::ToQString(msg::LastHostAddress().value_or("0.0.0.0")), m_ports, m_messages);
    const ui::CTrayIcon::CMenuPause pause(m_tray, dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    m_ports = dialog.StoredPorts();
    m_messages.Inform(tr("The port number just changed will be applied when the server restarts."));
}

}  // namespace gk::server
