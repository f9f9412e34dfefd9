// Fills the console's real user view from a real server, against the time that the client library alone takes to fetch
// the same users, and sorts it by every column. Both include painting the list.
//
//     bench_console [users, 10000]

#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include <QApplication>
#include <QElapsedTimer>

#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"
#include "platform/process.h"
#include "platform/text.h"
#include "testkit/gui/console/test_console.h"
#include "ui/application.h"

namespace {

using namespace gk;

constexpr int kIdLength = 6;
constexpr int kGroups = 20;
constexpr int kRounds = 9;
constexpr double kTargetRatio = 2;
/// What an operator takes for an immediate reaction.
constexpr double kTargetPauseMs = 100;

std::string IdOf(int number) {
    return fmt::format("{:0{}}", number, kIdLength);
}

/// The manager is the first of them. Their names are in no order.
void AddUsers(testkit::CSite& site, int count) {
    site.AddManager(IdOf(1));
    for (int group = 1; group < kGroups; ++group) {
        site.AddGroup(group);
    }
    std::vector<testkit::UserSeed> users;
    for (int number = 2; number <= count; ++number) {
        const std::string id = IdOf(number);
        users.push_back({.id = id,
                         .name = fmt::format("Somebody {:x}", std::hash<std::string>()(id)),
                         .group = static_cast<std::uint16_t>(number % kGroups)});
    }
    site.AddUsers(users);
}

double Milliseconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::nanoseconds(timer.nsecsElapsed())).count();
}

double Median(std::vector<double> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const int count = std::max(argc > 1 ? LeadingNumber(argv[1]) : 10'000, 1);
    ui::SetUpApplication(ui::Product::Console, CEdition());

    testkit::CSite site({.options = [](GKDB_SERVEROPTION& options) { options.useridlen = kIdLength; }});
    AddUsers(site, count);
    testkit::CTestConsole console(site);
    console.LogIn(IdOf(1));
    ui::CReportListCtrl& list = console.Open("User Management");
    if (list.model()->rowCount() != count) return EXIT_FAILURE;

    // In turns, so that both meet the same load.
    std::vector<double> fetches;
    std::vector<double> fills;
    for (int round = 0; round < kRounds; ++round) {
        fetches.push_back(Milliseconds([&] {
            const auto users = console.Context().session.Portiva().get_UserInfo();
            users->GetUserList(0, users->get_UserCount());
        }));
        fills.push_back(Milliseconds([&] {
            console.Context().views.Current()->Refresh();
            list.viewport()->repaint();
        }));
    }
    fmt::print("{} users: fetched in {:.1f} ms, shown in {:.1f} ms = {:.2f} times the fetch (target {})\n", count,
               Median(fetches), Median(fills), Median(fills) / Median(fetches), kTargetRatio);

    double slowest = 0;
    for (int column = list.model()->columnCount() - 1; column >= 0; --column) {
        for (const Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            slowest = std::max(slowest, Milliseconds([&] {
                                   list.SortColumn(column, order);
                                   list.viewport()->repaint();
                               }));
        }
    }
    fmt::print("slowest sort: {:.1f} ms = {:.2f} of the target of {} ms\n", slowest, slowest / kTargetPauseMs,
               kTargetPauseMs);
    return EXIT_SUCCESS;
}
