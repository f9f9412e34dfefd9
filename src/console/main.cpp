// GKAdmin: the administration console.

#include <cstdlib>

#include <QApplication>

#include "console/all_screens.h"
#include "console/shell/portiva_app.h"
#include "ui/client/client_main.h"

namespace {

using namespace gk;

int Run(const CHome& home, const CSettings& settings, ui::CMessageBoxes& messages) {
    console::CPortivaApp app({.home = home, .settings = settings, .messages = messages}, console::AllScreens());
    if (app.IsAlreadyRunning()) return EXIT_SUCCESS;
    return app.InitInstance() ? QApplication::exec() : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    return gk::ui::ClientMain(argc, argv, gk::ui::Product::Console, Run);
}
