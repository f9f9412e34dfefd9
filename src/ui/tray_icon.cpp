#include "ui/tray_icon.h"

#include <cstddef>
#include <utility>

#include "platform/text.h"
#include "ui/application.h"
#include "ui/text.h"

namespace gk::ui {
namespace {

constexpr std::size_t kMaxTooltipBytes = 63;

}  // namespace

CTrayIcon::CMenuPause::CMenuPause(CTrayIcon& tray, QWidget& dialog)
    : m_tray(tray),
      m_formerWindow(std::exchange(tray.m_notificationWindow, &dialog)),
      m_wasEnabled(tray.m_menu.isEnabled()) {
    m_tray.EnableMenu(false);
}

CTrayIcon::CMenuPause::~CMenuPause() {
    m_tray.m_notificationWindow = m_formerWindow;
    m_tray.EnableMenu(m_wasEnabled);
}

CTrayIcon::CTrayIcon(QIcon picture, const QString& tooltip, QWidget& window)
    : m_picture(std::move(picture)), m_notificationWindow(&window) {
    SetTooltipText(tooltip);
}

bool CTrayIcon::AddIcon() {
    m_hadTray = QSystemTrayIcon::isSystemTrayAvailable();
    if (m_icon && !m_hadTray) return false;

    // A new object, because each keeps to the kind of tray that it found when it was made.
    m_icon.emplace(m_picture);
    QObject::connect(
        &*m_icon, &QSystemTrayIcon::activated, &m_menu,
        [this](QSystemTrayIcon::ActivationReason click) { OnTrayNotification(click); }, Qt::QueuedConnection);
    m_icon->setToolTip(m_tooltip);
    EnableMenu(m_menu.isEnabled());
    m_icon->show();
    return m_hadTray;
}

bool CTrayIcon::SetTooltipText(const QString& text) {
    m_tooltip = ToQString(CutText(text.toStdString(), kMaxTooltipBytes));
    if (!m_icon) return false;

    m_icon->setToolTip(m_tooltip);
    m_hadTray = m_hadTray && QSystemTrayIcon::isSystemTrayAvailable();
    return m_hadTray;
}

void CTrayIcon::OnTrayNotification(QSystemTrayIcon::ActivationReason click) {
    const bool runsDefault = m_menu.isEnabled() && click == QSystemTrayIcon::DoubleClick;
    if ((runsDefault || !m_menu.isEnabled()) && m_notificationWindow->isVisible()) BringToFront(*m_notificationWindow);
    if (runsDefault && m_menu.defaultAction()) m_menu.defaultAction()->trigger();
}

void CTrayIcon::EnableMenu(bool enabled) {
    // Some trays keep their own copy of a menu that is taken away, so it is disabled too.
    m_menu.setEnabled(enabled);
    if (m_icon) m_icon->setContextMenu(enabled ? &m_menu : nullptr);
}

}  // namespace gk::ui
