#include "testkit/demo/demo_windows.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/instance_lock.h"
#include "protocol/local_messages.h"

namespace gk::testkit {
namespace {

/// For the monitor to log in, and for a window program to end before it is killed.
constexpr Duration kGrace = std::chrono::seconds(10);

constexpr Duration kPollPeriod{100};

constexpr char kHandOverSeparator = '/';

/// The monitor comes forward with every access, so it keeps to the lower right corner, clear of the console's log-in in
/// the middle. Qt places the first window of a program on X by this option.
const std::vector<std::string> kMonitorPlace{"-geometry", "900x420-0-0"};

CProcess StartProgram(const CTempHome& home, const ProgramNames& program, const std::vector<std::string>& arguments,
                      std::string input = {}) {
    return CProcess::Start({.program = ProgramFolder() / program.file,
                            .arguments = arguments,
                            .environment = {home.Variable()},
                            .input = std::move(input),
                            .output = home.File(std::string(program.file) + ".txt")});
}

/// Gives each process the grace to end and then kills it.
void End(std::vector<CProcess>& processes) {
    for (const CProcess& process : processes) {
        process.Signal(SIGTERM);
    }
    const TimePoint deadline = SystemClock().Now() + kGrace;
    for (CProcess& process : processes) {
        const auto left = std::chrono::duration_cast<Duration>(deadline - SystemClock().Now());
        if (process.Wait(std::max(left, Duration::zero()))) continue;
        process.Signal(SIGKILL);
        process.Wait(kGrace);
    }
}

}  // namespace

bool CDemoWindows::CanOpen() {
    return HasDisplay() && std::ranges::all_of(std::initializer_list<ProgramNames>{kConsoleNames, kMonitorNames},
                                               [](const ProgramNames& program) {
                                                   return std::filesystem::exists(ProgramFolder() / program.file);
                                               });
}

CDemoWindows::CDemoWindows(const CTempHome& home, std::string_view managerId, std::string_view password,
                           const std::function<bool()>& monitorIsIn)
    : m_home(home) {
    std::string handOver = std::string(managerId) + kHandOverSeparator + std::string(password);
    m_programs.push_back(StartProgram(home, kMonitorNames, kMonitorPlace, std::move(handOver)));

    // The console comes once the monitor has logged in and shown its window, so that the console's log-in is in front.
    const TimePoint deadline = SystemClock().Now() + kGrace;
    while (!monitorIsIn() && m_programs.back().IsRunning() && SystemClock().Now() < deadline) {
        std::this_thread::sleep_for(kPollPeriod);
    }
    m_programs.push_back(StartProgram(home, kConsoleNames, {}));
}

CDemoWindows::~CDemoWindows() {
    // The console's Monitoring command starts a monitor that is not a child of this process.
    for (const ProgramNames& program : {kConsoleNames, kMonitorNames}) {
        const std::optional<pid_t> holder = CInstanceLock::Holder(m_home, program.lock);
        std::optional<CProcess> process = holder ? CProcess::Open(*holder) : std::nullopt;
        if (process) m_programs.push_back(std::move(*process));
    }
    End(m_programs);
}

}  // namespace gk::testkit
