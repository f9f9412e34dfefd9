// Fills the console's real user view from a real server, against the time that the client library alone takes to fetch
// the same users, measures the longest pause of the window meanwhile, and sorts the view by every column. Fills and
// sorts include painting the list. Exits with 1 when a target is missed.
//
//     bench_console [users]      by default 10,000, then 30,000: the most that a server keeps, on SQLite and on SQL
//     Server

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/core.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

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
const std::vector<int> kCounts = {10'000, 30'000};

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

/// The longest time that the window's thread took to turn to its events again while the view filled anew, in ms.
double LongestPause(console::CView& view) {
    QElapsedTimer sinceLast;
    double longest = 0;
    const auto turn = [&] {
        longest = std::max(longest, sinceLast.nsecsElapsed() / 1e6);
        sinceLast.restart();
    };
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, turn);
    turns.start(0);
    sinceLast.start();
    view.Refresh();
    turn();
    return longest;
}

bool Measure(int count) {
    testkit::CSite site({.options = [](GKDB_SERVEROPTION& options) { options.useridlen = kIdLength; }});
    AddUsers(site, count);
    testkit::CTestConsole console(site);
    console.LogIn(IdOf(1));
    ui::CReportListCtrl& list = console.Open("User Management");
    if (list.model()->rowCount() != count) throw std::runtime_error("The view lacks users");
    console::CView& view = *console.Context().views.Current();

    // In turns, so that both meet the same load.
    std::vector<double> fetches;
    std::vector<double> fills;
    std::vector<double> pauses;
    for (int round = 0; round < kRounds; ++round) {
        fetches.push_back(Milliseconds([&] {
            const auto users = console.Context().session.Portiva().get_UserInfo();
            users->GetUserList(0, users->get_UserCount());
        }));
        fills.push_back(Milliseconds([&] {
            view.Refresh();
            list.viewport()->repaint();
        }));
        pauses.push_back(LongestPause(view));
    }
    const double ratio = Median(fills) / Median(fetches);
    fmt::print("{} users: fetched in {:.1f} ms, shown in {:.1f} ms = {:.2f} times the fetch (target {})\n", count,
               Median(fetches), Median(fills), ratio, kTargetRatio);
    const double pause = *std::ranges::max_element(pauses);
    fmt::print("longest pause of the window while it fills: {:.1f} ms = {:.2f} of the target of {} ms\n", pause,
               pause / kTargetPauseMs, kTargetPauseMs);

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
    return ratio <= kTargetRatio && pause <= kTargetPauseMs && slowest <= kTargetPauseMs;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ui::SetUpApplication(ui::Product::Console, CEdition());
    try {
        bool met = true;
        for (const int count : argc > 1 ? std::vector{std::max(LeadingNumber(argv[1]), 1)} : kCounts) {
            met &= Measure(count);
        }
        return met ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& problem) {
        fmt::print(stderr, "bench_console: {}\n", problem.what());
        return EXIT_FAILURE;
    }
}
