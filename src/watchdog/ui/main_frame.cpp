#include "watchdog/ui/main_frame.h"

#include <QCoreApplication>
#include <QMenuBar>

#include "ui/about_dlg.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/icons.h"
#include "ui/status_bar.h"
#include "ui/text.h"

namespace gk::watchdog {
namespace {

using Ending = CSupervisor::Ending;

constexpr QSize kFirstSize{560, 480};

}  // namespace

CMainFrame::CMainFrame(CEdition edition, ui::CMessageBoxes& messages)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_edition(edition),
      m_messages(messages),
      m_view(new CGKSvrChkView),
      m_tray(ui::ProductIcon(ui::Product::Watchdog), tr("CheckGKServer"), *this) {
    setWindowTitle(ui::ProductName(ui::Product::Watchdog));
    setCentralWidget(m_view);
    setStatusBar(new ui::CStatusBar);
    BuildMenus();
    resize(kFirstSize);
}

std::string CMainFrame::Translate(const char* text) const {
    return QCoreApplication::translate("CheckLog", text).toStdString();
}

void CMainFrame::OnRunningChanged(bool running) {
    ui::PostToWindows(*this, [this, running] {
        m_start->setEnabled(!running);
        m_stop->setEnabled(running);
        // Only now, so that a second watchdog, which ends at once, shows none.
        if (!m_tray.IsAdded()) m_tray.AddIcon();
    });
}

void CMainFrame::OnReply(int count) {
    ui::PostToWindows(*this, [this, count] { m_view->ShowReplyCount(count); });
}

void CMainFrame::OnLogLine(const std::string& line) {
    ui::PostToWindows(*this, [this, line] { m_view->AddLogLine(ui::ToQString(line)); });
}

void CMainFrame::OnLogFailure(const std::string& text) {
    ui::PostToWindows(*this, [this, text] {
        m_messages.Post({.text = ui::ToQString(text), .kind = ui::MessageKind::Error, .caption = "Error"});
    });
}

void CMainFrame::OnShowRequested() {
    ui::PostToWindows(*this, [this] { ui::BringToFront(*this); });
}

void CMainFrame::BuildMenus() {
    QMenu& tray = m_tray.Menu();
    m_tray.SetMenuDefaultItem(tray.addAction(tr("View Status"), this, [this] { ui::BringToFront(*this); }));
    tray.addSeparator();
    m_start = tray.addAction(tr("Start"), this, [this] { emit RunningRequested(true); });
    m_stop = tray.addAction(tr("Stop"), this, [this] { emit RunningRequested(false); });
    tray.addSeparator();
    tray.addAction(tr("About..."), this, &CMainFrame::OnAbout);
    tray.addSeparator();
    tray.addAction(tr("Exit"), this, [this] { OnExit(Ending::Announced); });

    menuBar()->addMenu(tr("File(&F)"))->addAction(tr("Exit(&X)"), this, [this] { OnExit(Ending::Silent); });
    menuBar()->addMenu(tr("Help(&H)"))->addAction(tr("About GKSvrChk(&A)..."), this, &CMainFrame::OnAbout);
}

void CMainFrame::OnAbout() {
    ui::CAboutDlg about(ui::Product::Watchdog, m_edition, isVisible() ? this : nullptr);
    const ui::CTrayIcon::CMenuPause pause(m_tray, about);
    about.exec();
}

void CMainFrame::OnExit(Ending ending) {
    if (m_messages.Ask(tr("Are you sure that you exit this program?"))) emit EndRequested(ending);
}

}  // namespace gk::watchdog
