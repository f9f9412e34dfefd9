// What the server, the wire and the library add to the database's own time for a long list.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "testkit/client/site_client.h"

namespace gk::bench {
namespace {

constexpr std::int32_t kUsers = 10'000;
constexpr int kRounds = 21;
constexpr double kTargetRatio = 2;

using Milliseconds = std::chrono::duration<double, std::milli>;

void Seed(testkit::CSite& site) {
    std::vector<testkit::UserSeed> users;
    for (std::int32_t id = 1; id <= kUsers; ++id) {
        users.push_back({.id = fmt::format("{:05}", id),
                         .password = "1234",
                         .privilege = id == 1 ? kAdminPrivilege : kUserPrivilege});
    }
    site.AddUsers(users);
}

/// The windows that the library asks for, straight from the database module.
std::int32_t FetchDirectly(const testkit::CSite& site, std::int32_t rowsPerWindow) {
    const GKDB_USERQUERY query;
    std::vector<GKDB_USERLISTROW> rows(kUsers);
    std::int32_t total = 0;
    for (std::int32_t first = 0; first < kUsers; first += rowsPerWindow) {
        std::int32_t fetched = 0;
        db::GKDB_GetUserListEx(site.Handle(), &query, first, std::min(rowsPerWindow, kUsers - first), &rows[first],
                               &fetched, nullptr);
        total += fetched;
    }
    return total;
}

/// Includes making the row objects and releasing them.
std::int32_t FetchThroughLibrary(const testkit::CSiteClient& client) {
    const auto users = client->get_UserInfo();
    users->GetUserList(0, kUsers);
    return users->get_Count();
}

template <class Fetch>
Milliseconds Time(Fetch fetch) {
    const TimePoint start = SystemClock().Now();
    if (fetch() != kUsers) throw std::runtime_error("the list is incomplete");
    return SystemClock().Now() - start;
}

double Median(std::vector<Milliseconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2].count();
}

void Run() {
    testkit::CSite site({.options = [](GKDB_SERVEROPTION& options) { options.useridlen = 5; }});
    Seed(site);
    const testkit::CSiteClient client(site, "00001", "1234");
    const auto rowsPerWindow = static_cast<std::int32_t>(client->get_ChunkSize() * 1024 / sizeof(GKDB_USERLISTROW));

    // In turns, so that a change in the machine's load meets both alike.
    std::vector<Milliseconds> direct;
    std::vector<Milliseconds> library;
    for (int round = 0; round < kRounds; ++round) {
        direct.push_back(Time([&] { return FetchDirectly(site, rowsPerWindow); }));
        library.push_back(Time([&] { return FetchThroughLibrary(client); }));
    }

    const double ratio = Median(library) / Median(direct);
    fmt::print("{} users in windows of {}, median of {} rounds\n", kUsers, rowsPerWindow, kRounds);
    fmt::print("database module {:8.2f} ms\nclient library  {:8.2f} ms\n", Median(direct), Median(library));
    fmt::print("ratio           {:8.2f} (target: at most {}) {}\n", ratio, kTargetRatio,
               ratio <= kTargetRatio ? "met" : "MISSED");
}

}  // namespace
}  // namespace gk::bench

int main() try {
    gk::bench::Run();
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
}
