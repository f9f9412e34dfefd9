#include "bench/server/changes.h"

#include <atomic>
#include <span>
#include <stop_token>
#include <thread>

#include "protocol/console_requests.h"
#include "testkit/base/wait.h"
#include "testkit/console/raw_console.h"

namespace gk::testkit {
namespace {

using namespace std::chrono_literals;

constexpr int kEverywhereUser = 100;  // Stored on every terminal.
constexpr int kFirstBulkUser = 200;
constexpr int kBulkUsers = 200;
constexpr NodeId kBulkTerminals = 50;  // The first ones, each storing every user of the bulk.
constexpr NodeId kEnrollingDoor = kMaxNodeId;
constexpr std::uint32_t kCardTerminal = 5;  // Has room for the most users.
constexpr int kFirstEnrolledUser = 1'000;
constexpr std::uint32_t kFirstEnrolledCard = 900'000;
constexpr int kEnrolments = 200;
constexpr int kMostEnrolmentsMeanwhile = 8'000;
constexpr Duration kBetweenEnrolments = 2ms;  // As at a busy desk, and no load of their own.
constexpr int kBareCommits = 500;
constexpr int kRepeats = 5;
constexpr Duration kIdleUploads = 2s;

/// Every door uploads access events, one after another, until the object goes.
class CUploads {
public:
    explicit CUploads(std::span<CVirtualTerminal* const> doors) {
        m_threads.reserve(doors.size());
        for (CVirtualTerminal* door : doors) {
            m_threads.emplace_back([this, door](const std::stop_token& stop) {
                for (int event = 0; !stop.stop_requested(); ++event) {
                    const std::string id = IdOf(kFirstBulkUser + event % kBulkUsers);
                    ++(door->UploadAccess(id, AuthRequestKind::Card) == kOk ? m_events : m_failures);
                }
            });
        }
    }

    /// Events a second while `work` runs.
    double RateDuring(const std::function<void()>& work) {
        const int before = m_events;
        const double seconds = Time(work);
        Require(m_failures == 0, "an upload has failed");
        return (m_events - before) / seconds;
    }

private:
    std::atomic<int> m_events = 0;
    std::atomic<int> m_failures = 0;
    std::vector<std::jthread> m_threads;  // Last, so that they end first.
};

/// Changes made from a console, each of which is over once every terminal that stores the user holds it.
class CChanges {
public:
    explicit CChanges(const CSite& site) : m_site(site), m_console(site.ConsolePort()) {
        Require(m_console.LogIn(CSite::kManagerId, CSite::kManagerPassword), "the console was refused");
    }

    /// Gives each user a new card, one request after the other, and waits until the doors hold every new card.
    void NewCards(std::span<const std::string> ids, std::span<CVirtualTerminal* const> doors) {
        std::vector<std::uint32_t> cards;
        for (const std::string& id : ids) {
            GKDB_USERINFO record;
            Require(db::GKDB_GetUserInfo(m_site.Handle(), id.c_str(), &record, nullptr) == kOk, "a user is missing");
            record.rfid = static_cast<std::int32_t>(++m_lastCard);
            cards.push_back(m_lastCard);
            const ConsoleReply reply = m_console.Ask(PVREQ_UPDATE_USER_INFO, std::string_view(id), record);
            Require(reply.Numbers() == std::vector<std::uint32_t>{kOk, static_cast<std::uint32_t>(doors.size()), 0},
                    "a change did not reach every terminal");
        }
        for (CVirtualTerminal* door : doors) {
            for (std::size_t each = 0; each < ids.size(); ++each) {
                Require(Eventually([&] {
                            const auto user = door->User(ids[each]);
                            return user && user->property.cardNumber == cards[each];
                        }),
                        "a terminal lacks a change");
            }
        }
    }

private:
    const CSite& m_site;
    CRawConsole m_console;
    std::uint32_t m_lastCard = 500'000;
};

/// Seconds that each enrolment took: `count` of them, or as many as fit until `stop`.
std::vector<double> Enrol(CVirtualTerminal& door, int& nextUser, int count, const std::stop_token& stop = {}) {
    std::vector<double> samples;
    for (int each = 0; each < count && !stop.stop_requested(); ++each) {
        const int user = nextUser++;
        const GKUserProperty property{.userId = GKUserID(IdOf(user)),
                                      .level = TerminalUserLevel::Ordinary,
                                      .authType = AuthType::Card,
                                      .cardNumber = kFirstEnrolledCard + static_cast<std::uint32_t>(user)};
        std::this_thread::sleep_for(kBetweenEnrolments);
        samples.push_back(Time([&] {
            const ResultCode result = door.Enrol(property, {}, Enrolment::FromMenu);
            if (result != kOk) throw std::runtime_error(fmt::format("enrolment {} failed: {:#x}", user, result));
        }));
    }
    return samples;
}

double MedianOfRepeats(const std::function<void()>& work) {
    std::vector<double> samples;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        samples.push_back(Time(work));
    }
    return Median(samples);
}

void Populate(CSite& site) {
    site.RegisterTerminal({.node = kEnrollingDoor, .hardwareType = kCardTerminal});
    site.AddManager();
    std::vector<UserSeed> users;
    UserSeed everywhere{.id = IdOf(kEverywhereUser), .card = 1};
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        everywhere.links[node] = kSaved;
    }
    users.push_back(everywhere);
    for (int user = kFirstBulkUser; user < kFirstBulkUser + kBulkUsers; ++user) {
        UserSeed seed{.id = IdOf(user), .card = user};
        for (NodeId node = 1; node <= kBulkTerminals; ++node) {
            seed.links[node] = kSaved;
        }
        users.push_back(std::move(seed));
    }
    site.AddUsers(users);
}

double BareCommitSeconds(const CSite& site) {
    db::CConnection direct = ConnectDirectly(site);
    return Time([&] {
               for (int number = 1; number <= kBareCommits; ++number) {
                   InsertEvent(direct, number);
                   direct.Commit();
               }
           }) /
           kBareCommits;
}

}  // namespace

void MeasureChanges(CVerdict& verdict) {
    CSite site({.server = SiteServer::Program, .start = false});
    Populate(site);
    site.Start();
    std::vector<CVirtualTerminal*> doors;
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        const std::uint32_t model = node == kEnrollingDoor ? kCardTerminal : TerminalSetup().hardwareType;
        doors.push_back(
            &site.AddTerminal({.node = node, .hardwareType = model, .networkTimeout = 255, .clock = &SystemClock()}));
    }
    const std::span<CVirtualTerminal* const> bulkDoors = std::span(doors).first(kBulkTerminals);
    CVirtualTerminal& enrolling = *doors.back();
    std::vector<std::string> bulk;
    for (int user = kFirstBulkUser; user < kFirstBulkUser + kBulkUsers; ++user) {
        bulk.push_back(IdOf(user));
    }
    const std::string everywhere[] = {IdOf(kEverywhereUser)};

    const double bareCommit = BareCommitSeconds(site);
    CChanges changes(site);
    int nextEnrolled = kFirstEnrolledUser;
    const double idleEnrolment = Percentile(Enrol(enrolling, nextEnrolled, kEnrolments), 0.9);
    double idleRate = 0;
    {
        CUploads uploads(doors);
        idleRate = uploads.RateDuring([] { std::this_thread::sleep_for(kIdleUploads); });
    }

    const double oneIdle = MedianOfRepeats([&] { changes.NewCards(everywhere, doors); });
    double oneUploading = 0;
    {
        CUploads uploads(doors);
        oneUploading = MedianOfRepeats([&] { changes.NewCards(everywhere, doors); });
    }

    const double bulkIdle = Time([&] { changes.NewCards(bulk, bulkDoors); });
    std::vector<double> busyEnrolments;
    {
        std::jthread enrolments([&](const std::stop_token& stop) {
            busyEnrolments = Enrol(enrolling, nextEnrolled, kMostEnrolmentsMeanwhile, stop);
        });
        changes.NewCards(bulk, bulkDoors);
    }
    double bulkUploading = 0;
    double busyRate = 0;
    {
        CUploads uploads(doors);
        busyRate = uploads.RateDuring([&] { bulkUploading = Time([&] { changes.NewCards(bulk, bulkDoors); }); });
    }
    const double busyEnrolment = Percentile(busyEnrolments, 0.9);

    fmt::print("one user on {} terminals: {:.0f} ms idle, {:.0f} ms while they upload; a bare commit {:.2f} ms\n",
               doors.size(), oneIdle * 1e3, oneUploading * 1e3, bareCommit * 1e3);
    fmt::print("{} users on {} terminals: {:.2f} s idle, {:.2f} s while they upload\n", kBulkUsers, kBulkTerminals,
               bulkIdle, bulkUploading);
    fmt::print(
        "events a second: {:.0f} idle, {:.0f} during the changes; enrolment at 90 %: {:.2f} ms idle, "
        "{:.2f} ms during the changes\n",
        idleRate, busyRate, idleEnrolment * 1e3, busyEnrolment * 1e3);
    verdict.AtMost("one user on 255 terminals, idle, in bare commits a terminal", oneIdle / doors.size() / bareCommit,
                   1.1);
    verdict.AtMost("one user on 255 terminals, while they upload / idle", oneUploading / oneIdle, 1.5);
    verdict.AtMost("200 users on 50 terminals, while they upload / idle", bulkUploading / bulkIdle, 2);
    verdict.AtLeast("uploads during the changes / idle", busyRate / idleRate, 0.8);
    verdict.AtMost("enrolment at 90 %, during the changes / idle", busyEnrolment / idleEnrolment, 1.5);
    verdict.AtMost("peak megabytes, with 255 terminals and the changes", PeakMegabytes(site.Process()), kPeakMegabytes);
}

}  // namespace gk::testkit
