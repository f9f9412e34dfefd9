#include "ui/application.h"

#include <QApplication>
#include <QLocale>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QWidget>

#include "platform/process.h"
#include "protocol/version.h"
#include "ui/icons.h"
#include "ui/language.h"
#include "ui/text.h"

namespace gk::ui {
namespace {

/// Without a desktop to ask, Qt would put its own small bitmaps into message boxes.
class CThemedStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        QIcon builtIn = QProxyStyle::standardIcon(which, option, widget);
        switch (which) {
            case SP_MessageBoxInformation: return QIcon::fromTheme("dialog-information", builtIn);
            case SP_MessageBoxWarning: return QIcon::fromTheme("dialog-warning", builtIn);
            case SP_MessageBoxCritical: return QIcon::fromTheme("dialog-error", builtIn);
            case SP_MessageBoxQuestion: return QIcon::fromTheme("dialog-question", builtIn);
            default: return builtIn;
        }
    }
};

/// A bare window manager names no icon theme, and a desktop's own theme may lack some of the icons.
void SetUpIconTheme() {
    const QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory);
    QStringList searchPaths = QIcon::themeSearchPaths() + folders;
    searchPaths.removeDuplicates();
    QIcon::setThemeSearchPaths(searchPaths);

    const bool dark = QApplication::palette().window().color().lightnessF() < 0.5F;
    const QString fallback = dark ? "breeze-dark" : "breeze";
    QIcon::setFallbackThemeName(fallback);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName(fallback);
}

}  // namespace

void SetUpApplication(Product product, CEdition edition) {
    LoadLanguageCatalogue(DataFolder(), CatalogueNames(product, edition, GetLanguageCodePage(UserLanguage())));
    SetUpIconTheme();
    QApplication::setStyle(new CThemedStyle);
    QApplication::setApplicationName(ProductName(product));
    QApplication::setApplicationVersion(ToQString(VersionText()));
    QApplication::setWindowIcon(ProductIcon(product));
}

void RequestExit() {
    QMetaObject::invokeMethod(
        qApp, [] { QApplication::exit(); }, Qt::QueuedConnection);
}

void BringToFront(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

CWaitCursor::CWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace gk::ui
