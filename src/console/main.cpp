// GKAdmin: the administration console.

#include <exception>
#include <iostream>

#include <QApplication>

#include "console/all_screens.h"
#include "console/shell/portiva_app.h"
#include "platform/stop_signals.h"
#include "ui/application.h"

namespace {

using namespace gk;

int Run(ui::CMessageBoxes& messages) {
    const CHome home = CHome::FromEnvironment();
    const CSettings settings = CSettings::Load(home);
    ui::SetUpApplication(ui::Product::Console, CEdition(settings));
    console::CPortivaApp app({.home = home, .settings = settings, .messages = messages}, console::AllScreens());
    if (app.IsAlreadyRunning()) return EXIT_SUCCESS;

    const CStopSignals stopSignals(ui::RequestExit);
    return app.InitInstance() ? QApplication::exec() : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    gk::HoldStopSignals();
    const QApplication application(argc, argv);
    gk::ui::CScreenMessageBoxes messages;
    try {
        return Run(messages);
    } catch (const std::exception& error) {
        std::cerr << "GKAdmin: " << error.what() << '\n';
        messages.Show({.text = error.what(), .kind = gk::ui::MessageKind::Error});
        return EXIT_FAILURE;
    }
}
