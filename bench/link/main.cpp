// What the terminal link costs: a command against a bare echo over the same loopback, and a full port at rest.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <fmt/core.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/tcp.h"
#include "termlink/terminal_link.h"
#include "testkit/base/reserved_port.h"
#include "testkit/terminal/virtual_terminal.h"

namespace gk::termlink {
namespace {

using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kRounds = 40;
constexpr int kTripsPerRound = 500;
constexpr double kTargetRatio = 3;

constexpr std::chrono::seconds kRest(2);
constexpr double kTargetIdleShare = 0.001;

void Require(bool succeeded, const char* failure) {
    if (!succeeded) throw std::runtime_error(failure);
}

/// Two blocking sockets and a thread that sends back what it gets: the least that a round trip can cost.
class CBareEcho {
public:
    CBareEcho() {
        const CDescriptor listener = ListenTcp(0);
        m_near = ConnectTcp("127.0.0.1", LocalPort(listener), testkit::kPatience);
        WaitForDescriptor(listener.Get(), POLLIN, testkit::kPatience);
        m_far = AcceptTcp(listener);
        Require(m_near && m_far, "no loopback connection");
        fcntl(m_near.Get(), F_SETFL, 0);
        fcntl(m_far.Get(), F_SETFL, 0);
        m_thread = std::jthread([this] {
            while (Receive(m_far) && Send(m_far)) {
            }
        });
    }

    ~CBareEcho() { shutdown(m_near.Get(), SHUT_RDWR); }

    bool RoundTrip() const { return Send(m_near) && Receive(m_near); }

private:
    /// As long as the frame of a door command, and of its reply.
    using Payload = std::array<std::uint8_t, 26>;

    static bool Send(const CDescriptor& socket) { return SendSome(socket, Payload()) == sizeof(Payload); }

    static bool Receive(const CDescriptor& socket) {
        Payload payload;
        return recv(socket.Get(), payload.data(), payload.size(), MSG_WAITALL) == sizeof(Payload);
    }

    CDescriptor m_near;
    CDescriptor m_far;
    std::jthread m_thread;
};

template <class Trip>
void Measure(std::vector<Microseconds>& times, Trip trip) {
    for (int count = 0; count < kTripsPerRound; ++count) {
        const TimePoint start = SystemClock().Now();
        Require(trip(), "a round trip failed");
        times.emplace_back(SystemClock().Now() - start);
    }
}

double Median(std::vector<Microseconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2].count();
}

// The two take turns, so that both meet the same load on the machine.
bool ReportRoundTrip(testkit::CVirtualTerminal& terminal) {
    const CBareEcho echo;
    std::vector<Microseconds> bare;
    std::vector<Microseconds> command;
    for (int round = 0; round < kRounds; ++round) {
        Measure(bare, [&] { return echo.RoundTrip(); });
        Measure(command, [&] { return GKCOM_ControlGate(terminal.Node(), 3) == kOk; });
        terminal.ForgetCommands();
    }
    const double ratio = Median(command) / Median(bare);
    fmt::print("round trip: command {:.1f} us, bare echo {:.1f} us, ratio {:.2f} (target: at most {})\n",
               Median(command), Median(bare), ratio, kTargetRatio);
    return ratio <= kTargetRatio;
}

double ProcessorSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// This thread is left out: adding up the time of hundreds of others takes milliseconds by itself.
double ProcessorSecondsOfOtherThreads() {
    const double own = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
    return ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID) - own;
}

bool ReportRest() {
    const double before = ProcessorSecondsOfOtherThreads();
    std::this_thread::sleep_for(kRest);
    const double used = std::max(0.0, ProcessorSecondsOfOtherThreads() - before);
    const double share = used / kRest.count();
    fmt::print("{} idle terminals: {:.3f} ms of processor time in {} s, {:.4f} % of a core (target: at most {} %)\n",
               kMaxNodeId, used * 1000, kRest.count(), share * 100, kTargetIdleShare * 100);
    return share <= kTargetIdleShare;
}

bool Run() {
    const auto accept = [](void*, const GKTerminalLogin2*, NodeStatus*, GKTerminalTime*) { return kOk; };
    RegisterCallbacks(nullptr, GKCOMLoginCallbacks2{.OnTerminalLogin2 = accept});
    const testkit::CReservedPort port;
    Require(GKCOM_OpenConnection(port.Number()) == kOk, "the port cannot be opened");

    std::deque<testkit::CVirtualTerminal> terminals;
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        Require(terminals.emplace_back(testkit::TerminalSetup{.node = node}).LogIn(port.Number()).has_value(),
                "a log-in failed");
    }
    const bool fast = ReportRoundTrip(terminals.back());
    const bool quiet = ReportRest();
    GKCOM_CloseConnection();
    return fast && quiet;
}

}  // namespace
}  // namespace gk::termlink

int main() {
    try {
        return gk::termlink::Run() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "bench_link: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
