#include "ui/client/client_main.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>

#include "platform/process.h"
#include "platform/stop_signals.h"
#include "protocol/setting_names.h"
#include "ui/application.h"

namespace gk::ui {

int ClientMain(int argc, char** argv, Product product, const ClientProgram& program) {
    // Without a display Qt would abort with a note about its plugins; whoever typed the command learns the cause.
    if (!HasDisplay()) {
        std::cerr << program_invocation_short_name
                  << ": it needs a display, and neither DISPLAY nor WAYLAND_DISPLAY names one. Start it on a desktop, "
                     "or on another machine that reaches the server; the server itself runs without one.\n";
        return EXIT_FAILURE;
    }
    HoldStopSignals();
    const QApplication application(argc, argv);
    const CStopSignals stopSignals(RequestExit);
    CScreenMessageBoxes messages;
    try {
        const CHome home = CHome::FromEnvironment();
        std::vector<std::string> warnings;
        const CSettings settings = LoadSettings(home, warnings);
        for (const std::string& warning : warnings) {
            std::cerr << QApplication::applicationName().toStdString() << ": " << warning << '\n';
        }
        SetUpApplication(product, CEdition(settings));
        return program(home, settings, messages);
    } catch (const std::exception& error) {
        std::cerr << QApplication::applicationName().toStdString() << ": " << error.what() << '\n';
        messages.Show({.text = error.what(), .kind = MessageKind::Error});
        return EXIT_FAILURE;
    }
}

}  // namespace gk::ui
