// GKDemo: the system at work without terminals or readers. A throw-away home with the real server and its watchdog,
// an administrator, a few people and virtual terminals, and a trickle of accesses with now and then an alarm. Where
// there is a display it opens the console and the monitor; elsewhere it prints a line for each event. SIGINT or
// SIGTERM end it and everything that it started, and remove the home.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <sys/prctl.h>

#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "protocol/local_messages.h"
#include "protocol/setting_names.h"
#include "testkit/base/wait.h"
#include "testkit/demo/access_trickle.h"
#include "testkit/demo/cast.h"
#include "testkit/demo/demo_windows.h"
#include "testkit/site/server_runner.h"

namespace {

using namespace gk;
using namespace gk::testkit;

void Say(const std::string& text) {
    fmt::print("{}\n", text);
    std::fflush(stdout);  // Whoever reads a pipe sees each line as it happens.
}

/// The site before its server starts: the database and the settings of console and monitor.
void Furnish(CSite& site, const std::string& password) {
    site.AddManager(CSite::kManagerId, password);
    for (NodeId door = 1; door <= kDoorCount; ++door) {
        site.RegisterTerminal({.node = door});
    }
    site.AddUsers(People());
    CSettings()
        .Set(GK_SERVERIPADDR, "127.0.0.1")
        .Set(GK_SERVERPORT, std::to_string(site.ConsolePort()))
        .Set(GK_USERID, CSite::kManagerId)
        .MergeInto(site.Home());
}

void Introduce(const CSite& site, const std::string& password, bool windows) {
    Say(fmt::format("Demonstration home {}, removed at the end.", site.Home().Root().string()));
    Say(fmt::format("Server 127.0.0.1, console port {}, terminal port {}.", site.ConsolePort(), site.TerminalPort()));
    Say(fmt::format("Log in as user ID {} with the password {}.", CSite::kManagerId, password));
    Say(fmt::format("{} people at doors 1 to {}.", People().size(), kDoorCount));
    if (windows) {
        Say("The monitor is opening, and then the console, which finds no fingerprint reader: its OK goes on.");
        Say("Press Ctrl+C to end the demonstration.");
        Say(fmt::format("Another console: GK_HOME={} {}", site.Home().Root().string(),
                        (ProgramFolder() / kConsoleNames.file).string()));
    } else {
        Say("Without a display, each event is a line. Press Ctrl+C to end the demonstration.");
    }
}

int Run() {
    const std::string password = NewPassword();
    CSite site({.server = SiteServer::ProgramWithWatchdog, .start = false});
    Furnish(site, password);
    site.Start();
    std::vector<CVirtualTerminal*> doors;
    for (NodeId door = 1; door <= kDoorCount; ++door) {
        doors.push_back(&site.AddTerminal({.node = door, .clock = &SystemClock()}));
    }

    const bool windows = CDemoWindows::CanOpen();
    Introduce(site, password, windows);
    std::optional<CDemoWindows> programs;
    if (windows) {
        programs.emplace(site.Home(), CSite::kManagerId, password, [&site] {
            return std::ranges::any_of(site.SystemLog(), [](const GKDB_SYSLOGLISTROW& row) {
                return row.logaction == SystemAction::OperatorPasswordChecked && row.result == kOk;
            });
        });
    }

    std::stop_source stop;
    const CStopSignals stopSignals([&stop] { stop.request_stop(); });
    CAccessTrickle trickle(std::move(doors), site.TerminalPort());
    while (SystemClock().Sleep(trickle.Pause(), stop.get_token())) {
        const std::string line = trickle.Step();
        if (!windows) Say(line);
    }
    Say("Ending the demonstration.");
    programs.reset();

    // The server may be one that the watchdog has started again after a fall. The stop switch ends whichever runs, and
    // the watchdog with it, as an administrator would.
    CServerProcess(site.Home(), {"/STOP"}).WaitForExit(kPatience);
    (void)Eventually([&site] { return !CInstanceLock::Holder(site.Home(), kServerNames.lock); });
    return EXIT_SUCCESS;
}

}  // namespace

constexpr std::string_view kUsage = R"(Usage: GKDemo
Shows the system at work in a throw-away home: the real server and its watchdog, an administrator, a few people at
three virtual terminals, and a trickle of accesses with now and then an alarm. With a display it opens the console and
the monitor; without one it prints a line for each event. It prints the ports and the administrator's password.
Ctrl+C ends it, with everything that it started, and removes the home.
)";

int main(int argc, char** argv) try {
    if (argc > 1) {
        const bool help = std::string_view(argv[1]) == "--help";
        fmt::print(help ? stdout : stderr, "{}", kUsage);
        return help ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    HoldStopSignals();
    // Whoever started the demonstration may die without a word; it then ends as on Ctrl+C.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    return Run();
} catch (const std::exception& error) {
    fmt::print(stderr, "GKDemo: {}\n", error.what());
    return EXIT_FAILURE;
}
