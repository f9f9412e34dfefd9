#pragma once

#include <QMainWindow>
#include <QTimer>

#include "protocol/edition.h"
#include "server/ui/port_setting_dlg.h"
#include "ui/tray_icon.h"

namespace gk::server {

/// The server's tray icon with its commands, and the window behind it, which stays hidden. Closing only hides it.
class CMainFrame final : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(const CHome& home, CEdition edition, ui::CMessageBoxes& messages);

    ui::CTrayIcon& TrayIcon() { return m_tray; }

    /// What the port dialog starts from.
    void SetPorts(Ports ports) { m_ports = ports; }

    /// Shows the icon, and from then on puts it back whenever the tray has lost it.
    void KeepTrayIcon();
    void RemoveTrayIcon();

signals:
    void ExitRequested();

private:
    void BuildTrayMenu();
    void BuildBars();
    void BuildPanes();
    void RestoreTrayIcon();
    void OnAbout();
    void OnPortSetting();

    const CHome& m_home;
    const CEdition m_edition;
    ui::CMessageBoxes& m_messages;
    Ports m_ports;
    ui::CTrayIcon m_tray;
    QTimer m_trayTimer;
};

}  // namespace gk::server
