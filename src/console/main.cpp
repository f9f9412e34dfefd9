// GKAdmin: the administration console.

#include <cstdlib>
#include <iostream>

#include <QApplication>

#include "console/all_screens.h"
#include "console/shell/portiva_app.h"
#include "ui/client/client_main.h"

namespace {

using namespace gk;

int Run(const CHome& home, const CSettings& settings, ui::CMessageBoxes& messages) {
    console::CPortivaApp app({.home = home, .settings = settings, .messages = messages}, console::AllScreens());
    if (app.IsAlreadyRunning()) {
        // Whoever started it from a shell learns why nothing opens, where the running one may be hidden or elsewhere.
        std::cerr << "GKAdmin: Portiva is running already in " << home.Root().string()
                  << "; it has been asked to come to the front.\n";
        return EXIT_SUCCESS;
    }
    return app.InitInstance() ? QApplication::exec() : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    return gk::ui::ClientMain(argc, argv, gk::ui::Product::Console, Run);
}
