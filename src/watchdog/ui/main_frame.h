#pragma once

#include <QMainWindow>

#include "protocol/edition.h"
#include "ui/message_boxes.h"
#include "ui/tray_icon.h"
#include "watchdog/supervisor.h"
#include "watchdog/ui/status_view.h"

namespace gk::watchdog {

/// The watchdog's tray icon, and its window, which is hidden until the user asks for it. Closing only hides it again.
/// It shows what the watchdog reports and decides nothing itself.
class CMainFrame final : public QMainWindow, public CWatchdogObserver {
    Q_OBJECT

public:
    CMainFrame(CEdition edition, ui::CMessageBoxes& messages);

    ui::CTrayIcon& TrayIcon() { return m_tray; }

    std::string Translate(const char* text) const override;
    void OnRunningChanged(bool running) override;
    void OnReply(int count) override;
    void OnLogLine(const std::string& line) override;
    void OnLogFailure(const std::string& text) override;
    void OnShowRequested() override;

signals:
    void RunningRequested(bool running);
    void EndRequested(CSupervisor::Ending ending);

private:
    void BuildMenus();
    void OnAbout();
    void OnExit(CSupervisor::Ending ending);

    const CEdition m_edition;
    ui::CMessageBoxes& m_messages;
    CGKSvrChkView* m_view;
    ui::CTrayIcon m_tray;
    QAction* m_start = nullptr;
    QAction* m_stop = nullptr;
};

}  // namespace gk::watchdog
