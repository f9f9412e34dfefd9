#include "ui/client/client_main.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>

#include "platform/stop_signals.h"
#include "protocol/setting_names.h"
#include "ui/application.h"

namespace gk::ui {

int ClientMain(int argc, char** argv, Product product, const ClientProgram& program) {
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
