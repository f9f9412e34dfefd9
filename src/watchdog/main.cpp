// GKSvrChk: starts the server again when it has gone, and ends it when it hangs or has lost its database.

#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/process.h"
#include "platform/stop_signals.h"
#include "protocol/local_messages.h"
#include "protocol/setting_names.h"
#include "watchdog/watchdog_app.h"

#ifdef GK_WINDOWS
#include "ui/desktop.h"
#include "watchdog/ui/main_frame.h"
#endif

namespace {

using namespace gk;
using watchdog::CGKSvrChkApp;
using Ending = watchdog::CSupervisor::Ending;

constexpr int kUsageError = 2;
constexpr std::string_view kUsage = R"(Usage: GKSvrChk
Watches the server of the home ($GK_HOME, else halvex under the XDG data folder): starts it again whenever it ends
or hangs. The server starts its watchdog itself; a service starts the watchdog first. "GKServer /STOP" ends both.

  --help   shows this and ends
)";

CGKSvrChkApp MakeApp(const CHome& home, watchdog::CWatchdogObserver& observer) {
    return CGKSvrChkApp({.home = home,
                         .clock = SystemClock(),
                         .observer = observer,
                         .serverProgram = ProgramFolder() / kServerNames.file});
}

int RunUntilSignalled(CGKSvrChkApp& app) {
    const CStopSignals stopSignals([&app] { app.RequestEnd(Ending::Announced); });
    return app.Run();
}

#ifdef GK_WINDOWS
int RunWithWindow(const CHome& home, ui::CDesktop& desktop) {
    watchdog::CMainFrame frame(desktop.Edition(), desktop.Messages());
    CGKSvrChkApp app = MakeApp(home, frame);
    QObject::connect(&frame, &watchdog::CMainFrame::RunningRequested, [&app](bool on) { app.RequestRunning(on); });
    QObject::connect(&frame, &watchdog::CMainFrame::EndRequested, [&app](Ending ending) { app.RequestEnd(ending); });
    return ui::RunBesideWindows([&app] { return RunUntilSignalled(app); }, [&app] { app.RequestEnd(Ending::Silent); });
}
#endif

}  // namespace

int main(int argc, char** argv) try {
    // It takes no arguments, so anything given is somebody asking how it is used rather than a watchdog to start.
    if (argc > 1) {
        const bool help = argc == 2 && std::string_view(argv[1]) == "--help";
        fmt::print(help ? stdout : stderr, "{}\nIts language catalogues lie in {}.\n", kUsage, DataFolder().string());
        return help ? EXIT_SUCCESS : kUsageError;
    }
    HoldStopSignals();
    const CHome home = CHome::FromEnvironment();
    // There would be no server to start, and its lock would make the folder.
    if (!home.Exists()) {
        fmt::print(stderr, "GKSvrChk: the home {} does not exist. GKSetup creates it.\n", home.Root().string());
        return EXIT_FAILURE;
    }
    std::vector<std::string> warnings;
    (void)LoadSettings(home, warnings);  // A file that is wrong ends the program before it does anything.
    for (const std::string& warning : warnings)
        fmt::print(stderr, "GKSvrChk: {}\n", warning);
#ifdef GK_WINDOWS
    if (const auto desktop = ui::CDesktop::Open(ui::Product::Watchdog, home)) return RunWithWindow(home, *desktop);
#endif
    watchdog::CWatchdogObserver noWindow;
    CGKSvrChkApp app = MakeApp(home, noWindow);
    return RunUntilSignalled(app);
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
}
