// The main() of every test program with windows. They need no screen; to watch them, set GK_TEST_PLATFORM=xcb.

#include <iostream>

#include <gmock/gmock.h>

#include <QApplication>

#include "ui/application.h"

namespace {

/// The offscreen platform complains of each thing that only a window manager could do.
void PrintUnlessNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support")) return;
    std::cerr << qFormatLogMessage(type, context, text).toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    qInstallMessageHandler(PrintUnlessNoise);
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("GK_TEST_PLATFORM", "offscreen").toLocal8Bit());
    // The developer's desktop must not change the texts, sizes and dialogs that the tests meet.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qputenv("LANGUAGE", "en_US");
    QApplication::setDesktopSettingsAware(false);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    gk::ui::SetUpApplication(gk::ui::Product::Console, gk::CEdition());
    return RUN_ALL_TESTS();
}
