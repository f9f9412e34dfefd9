// GKMonitor: shows accesses, terminal states and alarms as they happen.

#include <exception>
#include <iostream>

#include <unistd.h>

#include <QApplication>

#include "monitor/vigilo_app.h"
#include "platform/stop_signals.h"
#include "ui/application.h"
#include "ui/single_instance.h"

namespace {

using namespace gk;

int Run(ui::CMessageBoxes& messages) {
    const CHome home = CHome::FromEnvironment();
    const CSettings settings = CSettings::Load(home);
    ui::SetUpApplication(ui::Product::Monitor, CEdition(settings));
    const ui::CSingleInstance instance(home, kMonitorNames);
    if (instance.IsAlreadyRunning()) return EXIT_SUCCESS;

    monitor::CDeviceSoundPlayer player;
    monitor::CVigiloApp app(home, settings, messages, player);
    QObject::connect(&instance, &ui::CSingleInstance::ShowRequested, &app.Frame(), [&] {
        QWidget* const dialog = QApplication::activeModalWidget();
        if (app.Frame().isVisible()) ui::BringToFront(app.Frame());
        if (dialog) ui::BringToFront(*dialog);
    });

    const CStopSignals stopSignals(ui::RequestExit);
    return app.InitInstance(ui::ReadHandOver(STDIN_FILENO)) ? QApplication::exec() : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    gk::HoldStopSignals();
    const QApplication application(argc, argv);
    gk::ui::CScreenMessageBoxes messages;
    try {
        return Run(messages);
    } catch (const std::exception& error) {
        std::cerr << "GKMonitor: " << error.what() << '\n';
        messages.Show({.text = error.what(), .kind = gk::ui::MessageKind::Error});
        return EXIT_FAILURE;
    }
}
