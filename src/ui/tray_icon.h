#pragma once

#include <optional>

#include <QMenu>
#include <QSystemTrayIcon>

namespace gk::ui {

/// An icon in the desktop's tray: a right click opens its menu, and a double click runs the menu's default command.
/// It does no harm on a desktop without a tray. For the window thread only.
class CTrayIcon {
public:
    /// Switches the menu off while it lives. A click on the icon brings the dialog forward instead.
    class CMenuPause {
    public:
        CMenuPause(CTrayIcon& tray, QWidget& dialog);
        CMenuPause(const CMenuPause&) = delete;
        CMenuPause& operator=(const CMenuPause&) = delete;
        ~CMenuPause();

    private:
        CTrayIcon& m_tray;
        QWidget* const m_formerWindow;
        const bool m_wasEnabled;
    };

    /// Shows nothing before `AddIcon`. Clicks bring `window` forward, if it is visible.
    CTrayIcon(QIcon picture, const QString& tooltip, QWidget& window);

    QMenu& Menu() { return m_menu; }
    void SetMenuDefaultItem(QAction* command) { m_menu.setDefaultAction(command); }

    /// Puts the icon into the tray afresh. False when there is no tray.
    bool AddIcon();
    void RemoveIcon() { m_icon.reset(); }
    bool IsAdded() const { return m_icon.has_value(); }

    /// Cuts a long text. False when the icon is not on show, which is the cue to add it again.
    bool SetTooltipText(const QString& text);

    /// What a click on the icon does, besides the menu that the desktop opens.
    void OnTrayNotification(QSystemTrayIcon::ActivationReason click);

private:
    void EnableMenu(bool enabled);

    const QIcon m_picture;
    QString m_tooltip;
    QWidget* m_notificationWindow;
    QMenu m_menu;
    std::optional<QSystemTrayIcon> m_icon;
    bool m_hadTray = false;  // Ever since the icon was added.
};

}  // namespace gk::ui
