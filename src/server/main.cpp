// GKServer: decides for the terminals at the doors, and answers the consoles and monitors.

#include <cstdlib>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "platform/memory.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "protocol/local_messages.h"
#include "server/server_app.h"

#ifdef GK_WINDOWS
#include "server/ui/server_windows.h"
#include "ui/application.h"
#include "ui/desktop.h"
#endif

namespace {

using namespace gk;
using server::CGKServerApp;

/// The threads of a server that ends for its database have that long to come out of it.
constexpr Duration kStuckEndPatience = std::chrono::seconds(3);

CGKServerApp MakeApp(const CHome& home, server::CServerObserver& observer) {
    return CGKServerApp({.home = home,
                         .clock = SystemClock(),
                         .observer = observer,
                         .watchdogProgram = ProgramFolder() / kWatchdogNames.file,
                         .stuckEndPatience = kStuckEndPatience});
}

#ifdef GK_WINDOWS
int RunWithWindows(const CHome& home, const std::string& commandLine, ui::CDesktop& desktop) {
    server::CServerWindows windows(home, desktop.Edition(), desktop.Messages());
    CGKServerApp app = MakeApp(home, windows);
    QObject::connect(&windows.Frame(), &server::CMainFrame::ExitRequested, [&app] { app.RequestExit(); });
    const CStopSignals stopSignals([&app] {
        app.RequestStop();
        ui::RequestExit();  // The box that tells of a failed start must not outlive a signal either.
    });

    const int status = ui::RunBesideWindows([&] { return app.Run(commandLine); }, [&app] { app.RequestExit(); });
    windows.Close();
    return status;
}
#endif

}  // namespace

int main(int argc, char** argv) try {
    HoldStopSignals();
    GiveLargeBlocksBackAtOnce();  // What a connection's frames took goes when the connection goes.
    if (server::IsRemoteSession()) return EXIT_FAILURE;

    const CHome home = CHome::FromEnvironment();
    const std::string commandLine = fmt::format("{}", fmt::join(argv + 1, argv + argc, " "));
#ifdef GK_WINDOWS
    const auto desktop = server::IsStopSwitch(commandLine) ? nullptr : ui::CDesktop::Open(ui::Product::Server, home);
    if (desktop) return RunWithWindows(home, commandLine, *desktop);
#endif
    server::CServerObserver noWindows;
    CGKServerApp app = MakeApp(home, noWindows);
    const CStopSignals stopSignals([&app] { app.RequestStop(); });
    return app.Run(commandLine);
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
}
