// Floods the monitor's real window with accesses over a real link, and reports how long the window thread was ever
// kept from the operator and how the memory grew.
//
//     bench_monitor [events per second, 1000] [seconds, 10]
//
// The view is filled to its limit first, so this is the state of a monitor that has run for months.

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>

#include "monitor/vigilo_app.h"
#include "platform/process.h"
#include "platform/text.h"
#include "protocol/console_requests.h"
#include "protocol/setting_names.h"
#include "testkit/base/temp_home.h"
#include "testkit/peer/scripted_peer.h"
#include "ui/application.h"

namespace {

using namespace gk;
using namespace std::chrono_literals;
using msg::CNetMessage;

/// What an operator takes for an immediate reaction.
constexpr Duration kTargetPause = 100ms;

double ResidentMegabytes() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return static_cast<double>(pages * sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// Lets a manager in, to a site without terminals.
void PlayServer(testkit::CScriptedPeer& server) {
    const auto answer = [&](ConsoleRequestId id, const std::function<void(CNetMessage&)>& fill) {
        CNetMessage reply(FindConsoleRequest(id)->ReplyId());
        fill(reply.AddNumber(kOk));
        server.Always(id, testkit::CPeerScript().Reply(reply));
    };
    const GKDB_PRIVINFO manager{.privid = kAdminPrivilege,
                                .system_function = kAllFunctions,
                                .node_function = kAllFunctions,
                                .log_function = kAllFunctions};
    for (const auto id : {PVREQ_CONNECT_TO_SERVER, PVREQ_START_REALTIME_EVENT, PVREQ_STOP_REALTIME_EVENT}) {
        answer(id, [](CNetMessage&) {});
    }
    answer(PVREQ_GET_SYSTEM_OPTION, [](CNetMessage& reply) { reply.AddRecord(GKDB_SERVEROPTION()); });
    answer(PVREQ_CHECK_ADMIN, [&](CNetMessage& reply) { reply.AddNumber(1).AddRecord(manager); });
    answer(PVREQ_GET_USER_PRIVILEGE, [&](CNetMessage& reply) { reply.AddRecord(manager); });
    answer(PVREQ_GET_NODE_COUNT, [](CNetMessage& reply) { reply.AddNumber(0); });
}

CNetMessage Access(int number) {
    const LiveEventRecord record{.logtime = SystemClock().LocalNow(),
                                 .userid = FixedText<16>(std::to_string(number)),
                                 .username = FixedText<52>("Somebody Or Other"),
                                 .nodeid = number % kMaxNodeId + 1,
                                 .categoryOrAuthType = static_cast<std::int32_t>(AuthRequestKind::Card)};
    return CNetMessage(PVMSG_REALTIME_EVENT)
        .AddNumber(static_cast<std::uint32_t>(LiveEventKind::Login))
        .AddRecord(record);
}

/// Sends the events at the rate and runs the window until it shows the last. Gives the times between the turns of its
/// event loop, shortest first.
std::vector<Duration> Flood(testkit::CScriptedPeer& server, const monitor::CRealEventView& view, int count, int rate) {
    const std::jthread sender([&] {
        const TimePoint start = SystemClock().Now();
        for (int number = 1; number <= count; ++number) {
            std::this_thread::sleep_until(start + number * std::chrono::nanoseconds(1s) / rate);
            server.Push(Access(number));
        }
    });

    std::vector<Duration> pauses;
    TimePoint lastTurn = SystemClock().Now();
    QEventLoop loop;
    QTimer probe;
    probe.callOnTimeout([&] {
        const TimePoint now = SystemClock().Now();
        pauses.push_back(std::chrono::ceil<Duration>(now - std::exchange(lastTurn, now)));
        if (view.Model().rowCount() > 0 && view.Model().At(0).userId == std::to_string(count)) loop.quit();
    });
    probe.start(5ms);
    loop.exec();
    std::ranges::sort(pauses);
    return pauses;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const int rate = std::max(argc > 1 ? LeadingNumber(argv[1]) : 1000, 1);
    const int seconds = std::max(argc > 2 ? LeadingNumber(argv[2]) : 10, 1);
    ui::SetUpApplication(ui::Product::Monitor, CEdition());

    const testkit::CTempHome home;
    testkit::CScriptedPeer server;
    PlayServer(server);
    ui::CScreenMessageBoxes messages;
    monitor::CDeviceSoundPlayer player;
    monitor::CVigiloApp app(home, CSettings().Set(GK_SERVERPORT, std::to_string(server.Port())), messages, player);
    if (!app.InitInstance(ui::Credentials{"0001", "1234"})) return EXIT_FAILURE;
    const auto& view = *app.Frame().findChild<monitor::CRealEventView*>();

    const double empty = ResidentMegabytes();
    Flood(server, view, monitor::CRealEventView::kMaxRows + 1, 50'000);
    const double full = ResidentMegabytes();
    const TimePoint start = SystemClock().Now();
    const std::vector<Duration> pauses = Flood(server, view, rate * seconds, rate);
    const std::chrono::duration<double> taken = SystemClock().Now() - start;

    const Duration longest = pauses.back();
    fmt::print("{} events shown in {:.2f} s, in a view of {} rows\n", rate * seconds, taken.count(),
               view.Model().rowCount());
    fmt::print("pauses of the window: 99% within {} ms, longest {} ms = {:.2f} of the target of {} ms\n",
               pauses[pauses.size() * 99 / 100].count(), longest.count(), 1.0 * longest / kTargetPause,
               kTargetPause.count());
    fmt::print("memory: {:.0f} MB empty, {:.0f} MB full, {:.0f} MB after the flood\n", empty, full,
               ResidentMegabytes());
    return EXIT_SUCCESS;
}
