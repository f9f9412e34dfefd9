// GKSvrChk: starts the server again when it has gone, and ends it when it hangs or has lost its database.

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <fmt/format.h>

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

int main() try {
    HoldStopSignals();
    const CHome home = CHome::FromEnvironment();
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
