// What the real GKServer costs over TCP: decisions against a ping, uploads against the database alone, its start, the
// deliveries that terminals are owed as they log in, and its memory. Every user has two fingers, a password, a card and
// five links. Then how fast changes of users reach the terminals that store them, in a site of their own.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "bench/server/changes.h"
#include "db/storage/connection.h"
#include "platform/text.h"
#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

constexpr int kFewUsers = 100;
constexpr int kSomeUsers = 2'500;
constexpr int kManyUsers = 10'000;
constexpr int kLinksPerUser = 5;
constexpr NodeId kTimedDoor = 1;
constexpr int kDecisions = 5'000;
constexpr int kEventsPerTerminal = 20;
constexpr int kBareEvents = 1'000;
constexpr const char* kOwedUser = "9999";

void Populate(CSite& site, int userCount) {
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        site.RegisterTerminal({.node = node});
    }
    std::vector<UserSeed> users;
    for (int user = 0; user < userCount; ++user) {
        const FingerNumber finger = 2 * user;
        UserSeed seed{.id = IdOf(user), .password = IdOf(user), .card = user + 1, .fingers = {finger, finger + 1}};
        for (int link = 0; link < kLinksPerUser; ++link) {
            seed.links[link == 0 ? kTimedDoor : 2 + (user * kLinksPerUser + link) % (kMaxNodeId - 1)] = kLinked;
        }
        users.push_back(std::move(seed));
    }
    site.AddUsers(users);

    // Every terminal is owed the removal of a user whom it does not store.
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        Require(db::GKDB_AddNodeSync(site.Handle(), node, kOwedUser, nullptr, db::kCommit) == kOk, "no row queued");
    }
}

/// Median round trips in seconds. The three take turns, so that the machine's other work weighs on them alike.
struct RoundTrips {
    double ping = 0;
    double password = 0;
    double card = 0;

    double DecisionInPings() const { return std::max(password, card) / ping; }
};

RoundTrips TimeDecisions(CVirtualTerminal& door, int userCount) {
    constexpr int kStride = 7919;  // A prime, so that the users come in no order.
    std::vector<double> pings;
    std::vector<double> passwords;
    std::vector<double> cards;
    for (int turn = 0; turn < kDecisions; ++turn) {
        const int user = turn * kStride % userCount;
        const std::string id = IdOf(user);
        pings.push_back(Time([&] { Require(door.Sync(), "a ping was lost"); }));
        passwords.push_back(Time([&] { Require(door.PresentPassword(id, id).value == id, "a password was refused"); }));
        cards.push_back(Time([&] { Require(door.PresentCard(user + 1).value == id, "a card was refused"); }));
    }
    return {Median(pings), Median(passwords), Median(cards)};
}

/// Runs `meanwhile` while each of the doors uploads its events.
void Upload(
    std::span<CVirtualTerminal* const> doors, int events, const std::function<void()>& meanwhile = [] {}) {
    std::atomic<int> failures = 0;
    {
        std::vector<std::jthread> threads;
        threads.reserve(doors.size());
        for (CVirtualTerminal* door : doors) {
            threads.emplace_back([door, events, &failures] {
                for (int event = 0; event < events; ++event) {
                    if (door->UploadAccess(IdOf(event), AuthRequestKind::Card) != kOk) ++failures;
                }
            });
        }
        meanwhile();
    }
    Require(failures == 0, "an upload has failed");
}

void MeasureUploads(CSite& site, CVirtualTerminal& timedDoor, const RoundTrips& atRest, CVerdict& verdict) {
    std::vector<CVirtualTerminal*> doors = {&timedDoor};
    const double logIns = Time([&] {
        for (NodeId node = kTimedDoor + 1; node <= kMaxNodeId; ++node) {
            doors.push_back(&site.AddTerminal({.node = node, .networkTimeout = 255, .clock = &SystemClock()}));
        }
        for (NodeId node = kTimedDoor + 1; node <= kMaxNodeId; ++node) {
            Require(Eventually([&] { return !site.IsPending(node, kOwedUser); }), "a delivery was lost");
        }
    });
    fmt::print("{} terminals logged in and got what they were owed in {:.2f} s\n", doors.size() - 1, logIns);

    db::CConnection direct = ConnectDirectly(site);
    const double bareRate = kBareEvents / Time([&] {
                                for (int number = 1; number <= kBareEvents; ++number) {
                                    InsertEvent(direct, number);
                                    direct.Commit();
                                }
                            });
    const double servedRate = doors.size() * kEventsPerTerminal / Time([&] { Upload(doors, kEventsPerTerminal); });
    fmt::print("durable events a second: {:.0f} bare, {:.0f} from {} terminals\n", bareRate, servedRate, doors.size());
    verdict.AtLeast("uploads / bare insert and commit", servedRate / bareRate, 0.6);

    // The database is locked, and every other terminal's upload waits for it.
    InsertEvent(direct, 0);
    RoundTrips whileLocked;
    Upload(std::span(doors).subspan(1), 1, [&] {
        whileLocked = TimeDecisions(timedDoor, kManyUsers);
        direct.RollBack();
    });
    verdict.AtMost("decision while uploads wait for the database / at rest",
                   whileLocked.DecisionInPings() / atRest.DecisionInPings(), 1.3);
}

/// `changes` alone measures only how fast changes reach the terminals.
bool Run(bool changesAlone) {
    CVerdict verdict;
    if (changesAlone) {
        MeasureChanges(verdict);
        return verdict.AllMet();
    }
    RoundTrips withFew;
    double startWithSome = 0;
    for (const int userCount : {kFewUsers, kSomeUsers, kManyUsers}) {
        CSite site({.server = SiteServer::Program, .start = false});
        Populate(site, userCount);
        const double start = Time([&] { site.Start(); });
        CVirtualTerminal& door = site.AddTerminal({.node = kTimedDoor, .networkTimeout = 255, .clock = &SystemClock()});
        const RoundTrips trips = TimeDecisions(door, userCount);
        const double search = Time([&] {
            Require(door.PresentFinger(FingerTemplate(2 * kManyUsers)).result != kOk, "a stranger was let in");
        });
        fmt::print(
            "{:6} users: start {:.2f} s, ping {:.0f} us, password {:.0f} us, card {:.0f} us, a stranger {:.3f} s\n",
            userCount, start, trips.ping * 1e6, trips.password * 1e6, trips.card * 1e6, search);

        if (userCount == kFewUsers) withFew = trips;
        if (userCount == kSomeUsers) startWithSome = start;
        if (userCount != kManyUsers) continue;

        verdict.AtMost("decision / ping", trips.DecisionInPings(), 3);
        verdict.AtMost("decision at 10,000 users / at 100, each in pings",
                       trips.DecisionInPings() / withFew.DecisionInPings(), 1.3);
        verdict.AtMost("start for each user at 10,000 users / at 2,500",
                       (start / kManyUsers) / (startWithSome / kSomeUsers), 1.3);
        MeasureUploads(site, door, trips, verdict);
        verdict.AtMost("peak megabytes, with 255 terminals", PeakMegabytes(site.Process()), kPeakMegabytes);
    }
    MeasureChanges(verdict);
    return verdict.AllMet();
}

}  // namespace
}  // namespace gk::testkit

int main(int argc, char** argv) try {
    const bool changesAlone = argc > 1 && std::string_view(argv[1]) == "changes";
    return gk::testkit::Run(changesAlone) ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
}
