#include "ui/client/client_main.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>

#include "platform/process.h"
#include "platform/stop_signals.h"
#include "protocol/setting_names.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace gk::ui {
namespace {

constexpr std::string_view kConsoleUsage = R"(Usage: GKAdmin
Portiva, the administration console. It logs in to the server whose address and port its log-in dialog's
Settings... hold; in the server's home ($GK_HOME, else halvex under the XDG data folder) it follows the server's
console port. Its first start on a new server sets the server up.

  --help   shows this and ends
)";

constexpr std::string_view kMonitorUsage = R"(Usage: GKMonitor
Vigilo, the event monitor: shows the accesses at the doors and the state of the terminals as they happen. The
console's Monitoring command starts it logged in; started by hand, it asks for a manager's log-in.

  --help   shows this and ends
)";

}  // namespace

int ClientMain(int argc, char** argv, Product product, const ClientProgram& program) {
    // Every other argument is Qt's, such as -geometry.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << (product == Product::Monitor ? kMonitorUsage : kConsoleUsage) << "\nIts data files lie in "
                  << DataFolder().string() << ", and the libraries that it loads by name in "
                  << LibraryFolder().string() << ".\n";
        return EXIT_SUCCESS;
    }
    // Without a display Qt would abort with a note about its plugins; whoever typed the command learns the cause.
    if (!HasDisplay()) {
        std::cerr << program_invocation_short_name
                  << ": it needs a display, and neither DISPLAY nor WAYLAND_DISPLAY names one. Start it on a desktop, "
                     "or on another machine that reaches the server; the server itself runs without one.\n";
        return EXIT_FAILURE;
    }
    // A display that is named but cannot be reached, such as one that has closed, would make Qt abort as well.
    QByteArray platforms = PlatformsToTry();
    std::vector<char*> arguments{argv[0], const_cast<char*>("-platform"), platforms.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    HoldStopSignals();
    const QApplication application(count, arguments.data());
    if (QApplication::platformName() == kLastResortPlatform) {
        QByteArrayList named;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            if (!qEnvironmentVariableIsEmpty(name)) named.append(QByteArray(name) + '=' + qgetenv(name));
        }
        std::cerr << program_invocation_short_name << ": it cannot open the display of "
                  << named.join(", ").toStdString() << ". Start it on a desktop that runs.\n";
        return EXIT_FAILURE;
    }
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
