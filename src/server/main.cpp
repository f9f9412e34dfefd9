#include <cstdlib>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "platform/process.h"
#include "platform/stop_signals.h"
#include "protocol/local_messages.h"
#include "server/server_app.h"

int main(int argc, char** argv) try {
    using namespace gk;
    HoldStopSignals();
    if (server::IsRemoteSession()) return EXIT_FAILURE;

    const CHome home = CHome::FromEnvironment();
    server::CServerObserver noWindows;
    server::CGKServerApp app({.home = home,
                              .clock = SystemClock(),
                              .observer = noWindows,
                              .watchdogProgram = ProgramFolder() / kWatchdogNames.file});
    const CStopSignals signals([&app] { app.RequestStop(); });
    return app.Run(fmt::format("{}", fmt::join(argv + 1, argv + argc, " ")));
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
}
