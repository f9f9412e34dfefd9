#include "ui/desktop.h"

#include <cerrno>
#include <future>
#include <utility>

#include <QScopeGuard>

#include "platform/process.h"
#include "ui/application.h"

namespace gk::ui {
namespace {

CEdition EditionOf(const CHome& home) {
    try {
        return CEdition(CSettings::Load(home));
    } catch (const CSettingsError&) {
        return CEdition();  // The program says what is wrong when it reads the file for itself.
    }
}

}  // namespace

QByteArray PlatformsToTry() {
    QByteArrayList platforms = qgetenv("QT_QPA_PLATFORM").split(';');
    platforms.removeAll(QByteArray());
    if (platforms.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms.append("xcb");
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms.append("wayland");
    }
    platforms.append(kLastResortPlatform);
    return platforms.join(';');
}

std::unique_ptr<CDesktop> CDesktop::Open(Product product, const CHome& home) {
    if (!HasDisplay()) return nullptr;
    std::unique_ptr<CDesktop> desktop(new CDesktop(EditionOf(home), PlatformsToTry()));
    if (QApplication::platformName() == kLastResortPlatform) return nullptr;
    SetUpApplication(product, desktop->Edition());
    QApplication::setQuitOnLastWindowClosed(false);
    return desktop;
}

CDesktop::CDesktop(CEdition edition, QByteArray platforms)
    : m_edition(edition),
      m_words{program_invocation_name, "-platform", std::move(platforms)},
      m_arguments{m_words[0].data(), m_words[1].data(), m_words[2].data(), nullptr},
      m_application(m_argumentCount, m_arguments.data()) {}

int RunBesideWindows(const std::function<int()>& work, const std::function<void()>& askToEnd) {
    std::future<int> status = std::async(std::launch::async, [&work] {
        const auto endEventLoop = qScopeGuard(RequestExit);
        return work();
    });
    QApplication::exec();
    askToEnd();
    return status.get();
}

void PostToWindows(QObject& owner, std::function<void()> task) {
    QMetaObject::invokeMethod(&owner, std::move(task), Qt::QueuedConnection);
}

}  // namespace gk::ui
