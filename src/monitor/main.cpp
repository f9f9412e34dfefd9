// GKMonitor: shows accesses, terminal states and alarms as they happen.

#include <cstdlib>
#include <iostream>

#include <unistd.h>

#include <QApplication>

#include "monitor/vigilo_app.h"
#include "ui/application.h"
#include "ui/client/client_main.h"
#include "ui/single_instance.h"

namespace {

using namespace gk;

/// How long a second start waits for a running monitor that has lost its server to make way for it.
constexpr Duration kWaitForPlace = std::chrono::seconds(3);

int Run(const CHome& home, const CSettings& settings, ui::CMessageBoxes& messages) {
    ui::CSingleInstance instance(home, kMonitorNames, kWaitForPlace);
    if (instance.IsAlreadyRunning()) {
        // Whoever started it from a shell learns why nothing opens, where the running one may be hidden or elsewhere.
        std::cerr << "GKMonitor: Vigilo is running already in " << home.Root().string()
                  << "; it has been asked to come to the front.\n";
        return EXIT_SUCCESS;
    }

    monitor::CDeviceSoundPlayer player;
    monitor::CVigiloApp app(home, settings, messages, player);
    QObject::connect(&instance, &ui::CSingleInstance::ShowRequested, &app.Frame(), [&] {
        if (app.Frame().HasLostServer()) {
            // It can show nothing new, so one started again, as by the console after the server's restart, takes over.
            instance.GiveWay();
            QApplication::exit(EXIT_SUCCESS);
            return;
        }
        QWidget* const dialog = QApplication::activeModalWidget();
        if (app.Frame().isVisible()) ui::BringToFront(app.Frame());
        if (dialog) ui::BringToFront(*dialog);
    });
    return app.InitInstance(ui::ReadHandOver(STDIN_FILENO)) ? QApplication::exec() : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    return gk::ui::ClientMain(argc, argv, gk::ui::Product::Monitor, Run);
}
