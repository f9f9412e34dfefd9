#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "protocol/console_records.h"
#include "testkit/console/raw_console.h"
#include "testkit/console/sample_requests.h"
#include "testkit/site/running_server.h"

namespace gk::testkit {
namespace {

using testing::ContainerEq;
using testing::IsEmpty;

using Clock = std::chrono::steady_clock;

const int kTerminals = EnvironmentNumber("GK_FIRE_TERMINALS", 255);
constexpr int kConsoles = 8;
constexpr std::uint8_t kIdLength = 8;
constexpr int kAllowed = 10;
constexpr std::string_view kManagerId = "00000001";
constexpr std::int32_t kUnknownCard = 999999;
constexpr std::int32_t kExpiredCard = 101;
constexpr std::int32_t kOnlyAtFirstCard = 201;  // Of a user linked to terminal 1 alone.
constexpr std::size_t kEventsBetweenKills = 200;
constexpr auto kRetryPause = std::chrono::milliseconds(20);
/// A terminal is told what it missed a second after its log-in, and again every minute.
constexpr Duration kDeliveryPatience = std::chrono::seconds(90);

std::string AllowedId(int index) {
    return fmt::format("1000{:04}", index);
}

std::int32_t AllowedCard(int index) {
    return 1 + index;
}

/// A user whom a console registers and deletes again. The state is what the console knows of him.
struct ConsoleUser {
    enum class State { Uncertain, Live, Deleted };

    std::string id;
    std::uint32_t card = 0;
    NodeId node = 0;
    State state = State::Uncertain;
    Clock::time_point since;  ///< Of the acknowledgement that made the state known.
};

struct Enrolled {
    std::string id;
    std::uint32_t card = 0;
    NodeId node = 0;
};

/// What the peers were told, and what they saw that they must never see. Any thread may call any member.
class CLedger {
public:
    void Violation(std::string text) {
        const std::lock_guard lock(m_mutex);
        m_entries.violations.push_back(std::move(text));
    }

    std::size_t AddConsoleUser(ConsoleUser user) {
        const std::lock_guard lock(m_mutex);
        m_entries.consoleUsers.push_back(std::move(user));
        return m_entries.consoleUsers.size() - 1;
    }

    void SetState(std::size_t index, ConsoleUser::State state) {
        const std::lock_guard lock(m_mutex);
        m_entries.consoleUsers[index].state = state;
        m_entries.consoleUsers[index].since = Clock::now();
    }

    /// A user whose deletion has been acknowledged, if there is one.
    std::optional<ConsoleUser> SomeDeleted(std::mt19937& random) const {
        const std::lock_guard lock(m_mutex);
        std::vector<const ConsoleUser*> deleted;
        for (const ConsoleUser& user : m_entries.consoleUsers) {
            if (user.state == ConsoleUser::State::Deleted) deleted.push_back(&user);
        }
        if (deleted.empty()) return std::nullopt;
        return *deleted[random() % deleted.size()];
    }

    void Acknowledged(NodeId node, std::uint32_t index) {
        const std::lock_guard lock(m_mutex);
        m_entries.events.emplace(node, index);
    }

    std::size_t EventCount() const {
        const std::lock_guard lock(m_mutex);
        return m_entries.events.size();
    }

    void Enrolment(Enrolled user) {
        const std::lock_guard lock(m_mutex);
        m_entries.enrolled.push_back(std::move(user));
    }

    void Watched(NodeId node, std::uint32_t index) {
        const std::lock_guard lock(m_mutex);
        m_entries.watched.emplace(node, index);
    }

    struct Entries {
        std::vector<std::string> violations;
        std::vector<ConsoleUser> consoleUsers;
        std::set<TerminalEventKey> events;   ///< Acknowledged.
        std::set<TerminalEventKey> watched;  ///< Pushed to a console.
        std::vector<Enrolled> enrolled;      ///< Acknowledged.
    };

    /// For when the peers have stopped.
    const Entries& Read() const { return m_entries; }

private:
    mutable std::mutex m_mutex;
    Entries m_entries;
};

/// A killed server may have stored an enrolment without sending it to the terminal, whose count of users then differs:
/// the server takes it all the same.
bool LogsIn(CVirtualTerminal& door, const CSite& site) {
    const std::optional<NodeStatus> status = door.LogIn(site.TerminalPort());
    return status == NodeStatus::Normal || status == NodeStatus::UserCountDiffers;
}

/// One terminal's day: it presents cards of those who may and who must not pass, uploads events until each is
/// acknowledged, enrols newcomers, and logs in again whenever the server has gone.
class CBusyTerminal {
public:
    CBusyTerminal(CVirtualTerminal& door, const CSite& site, CLedger& ledger, std::uint32_t seed)
        : m_door(door), m_site(site), m_ledger(ledger), m_random(seed) {}

    void Run(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            if (!IsLoggedIn()) continue;
            const unsigned choice = m_random() % 20;
            if (choice < 7) {
                PresentAllowed();
            } else if (choice < 11) {
                PresentRefused();
            } else if (choice < 19) {
                Upload();
            } else {
                Enrol();
            }
        }
        // A terminal keeps an event until it is acknowledged.
        const Clock::time_point deadline = Clock::now() + kPatience;
        while (m_unacknowledged && Clock::now() < deadline) {
            if (IsLoggedIn()) Upload();
        }
        if (m_unacknowledged) m_ledger.Violation(fmt::format("terminal {} keeps an event", m_door.Node()));
    }

private:
    bool IsLoggedIn() {
        if (m_door.IsConnected()) return true;
        if (LogsIn(m_door, m_site)) return true;
        std::this_thread::sleep_for(kRetryPause);
        return false;
    }

    void PresentAllowed() {
        const int index = static_cast<int>(m_random() % kAllowed);
        const AuthAnswer answer = m_door.PresentCard(AllowedCard(index));
        if (answer.result == kOk && answer.value != AllowedId(index)) {
            m_ledger.Violation(fmt::format("card {} let in {}", AllowedCard(index), answer.value));
        }
    }

    void PresentRefused() {
        std::int32_t card = kUnknownCard;
        Clock::time_point asked = Clock::now();
        std::optional<ConsoleUser> deleted;
        switch (m_random() % 4) {
            case 0: card = kExpiredCard; break;
            case 1: card = m_door.Node() == 1 ? kUnknownCard : kOnlyAtFirstCard; break;
            case 2:
                deleted = m_ledger.SomeDeleted(m_random);
                if (deleted) card = deleted->card;
                break;
            default: break;
        }
        const AuthAnswer answer = m_door.PresentCard(card);
        if (answer.result == kOk && (!deleted || asked > deleted->since)) {
            m_ledger.Violation(fmt::format("terminal {} let in {} by card {}", m_door.Node(), answer.value, card));
        }
    }

    void Upload() {
        if (!m_unacknowledged) {
            m_unacknowledged = m_door.RecordEvent({.type = TerminalEventType::Access,
                                                   .code = static_cast<std::uint8_t>(AuthRequestKind::Card),
                                                   .userId = GKUserID(AllowedId(0))});
        }
        if (m_door.SendEvent(*m_unacknowledged) != kOk) return;
        m_ledger.Acknowledged(m_door.Node(), m_unacknowledged->index);
        m_unacknowledged.reset();
    }

    void Enrol() {
        const Enrolled user{.id = fmt::format("6{:03}{:04}", m_door.Node(), ++m_enrolments),
                            .card = 4'000'000 + m_door.Node() * 1000 + m_enrolments,
                            .node = m_door.Node()};
        const GKUserProperty property{.userId = GKUserID(user.id),
                                      .level = TerminalUserLevel::Ordinary,
                                      .authType = AuthType::Card,
                                      .cardNumber = user.card};
        if (m_door.Enrol(property) == kOk) m_ledger.Enrolment(user);
    }

    CVirtualTerminal& m_door;
    const CSite& m_site;
    CLedger& m_ledger;
    std::mt19937 m_random;
    std::optional<GKTerminalEvent> m_unacknowledged;
    std::uint32_t m_enrolments = 0;
};

/// A console that registers users at one terminal each, deletes them again, and watches the events.
class CBusyConsole {
public:
    CBusyConsole(int number, const CSite& site, CLedger& ledger, std::uint32_t seed)
        : m_number(number), m_site(site), m_ledger(ledger), m_random(seed) {}

    void Run(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            if (!IsLoggedIn()) continue;
            if (m_live.size() > 3 || (!m_live.empty() && m_random() % 2 == 0)) {
                Delete();
            } else {
                Register();
            }
            Watch();
        }
    }

private:
    bool IsLoggedIn() {
        if (m_console) return true;
        try {
            m_console.emplace(m_site.ConsolePort());
            if (m_console->LogIn(kManagerId, CSite::kManagerPassword) &&
                m_console->Ask(PVREQ_START_REALTIME_EVENT).result == kOk) {
                return true;
            }
        } catch (const std::system_error&) {
        }
        m_console.reset();
        std::this_thread::sleep_for(kRetryPause);
        return false;
    }

    /// A reply that did not come means that the server has gone.
    ResultCode Checked(const ConsoleReply& reply) {
        if (reply.result == GKPVAPI_ERROR_TIMEOUT) m_console.reset();
        return reply.result;
    }

    void Register() {
        ++m_registered;
        ConsoleUser user{.id = fmt::format("5{}{:06}", m_number, m_registered),
                         .card = 3'000'000 + m_number * 100'000 + m_registered,
                         .node = static_cast<NodeId>(1 + m_random() % kTerminals)};
        const std::size_t index = m_ledger.AddConsoleUser(user);
        GKDB_USERINFO record = SampleUser(user.id);
        record.authtype = static_cast<std::int32_t>(AuthType::Card);
        record.rfid = static_cast<std::int32_t>(user.card);
        if (Checked(m_console->Ask(PVREQ_REGISTER_USER_INFO, kAdminPrivilege, record, 0, std::string_view()))) return;
        if (!m_console ||
            Checked(m_console->Ask(PVREQ_ADD_USER_TO_NODE2, user.node, std::string_view(user.id), false, false))) {
            return;
        }
        m_ledger.SetState(index, ConsoleUser::State::Live);
        m_live.emplace_back(index, user.id);
    }

    /// Until it is acknowledged. A deletion whose answer was lost leaves nobody to delete.
    void Delete() {
        const auto& [index, id] = m_live.front();
        const ResultCode result = Checked(m_console->Ask(PVREQ_DELETE_USER_INFO, std::string_view(id), true));
        if (result != kOk && result != GKSERVER_ERROR_USERNOTFOUND && result != GKDBSVR_ERR_USER_NOTEXIST) return;
        m_ledger.SetState(index, ConsoleUser::State::Deleted);
        m_live.pop_front();
    }

    void Watch() {
        if (!m_console) return;
        while (const std::optional<msg::CNetMessage> push =
                   m_console->Receive(PVMSG_REALTIME_EVENT, Duration::zero())) {
            const auto elements = push->Elements();
            if (elements.size() != 2 || elements[0].Value() != static_cast<std::uint32_t>(LiveEventKind::Login)) {
                continue;
            }
            const auto live = ReadRecord<LiveEventRecord>(elements[1].Buffer());
            if (live) m_ledger.Watched(live->nodeid, live->logindex);
        }
    }

    const int m_number;
    const CSite& m_site;
    CLedger& m_ledger;
    std::mt19937 m_random;
    std::optional<CRawConsole> m_console;
    std::deque<std::pair<std::size_t, std::string>> m_live;  // Oldest first.
    std::uint32_t m_registered = 0;
};

bool IsStoredWithLink(const CSite& site, const std::string& id, NodeId node) {
    GKDB_USERINFO user;
    return db::GKDB_GetUserInfo(site.Handle(), id.c_str(), &user, nullptr) == kOk &&
           db::GKDB_GetNodeUser(site.Handle(), node, id.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr) == kOk;
}

/// 255 terminals and 8 consoles at work on a site whose server is killed at random moments and brought back by its
/// watchdog. GK_FIRE_KILLS sets how often (3), GK_FIRE_SEED the moments, GK_FIRE_TERMINALS how many terminals (255).
TEST(UnderFire, KeepsEveryAcknowledgementAndLetsInNobodyWhoMustBeRefused) {
    const auto seed = static_cast<std::uint32_t>(EnvironmentNumber("GK_FIRE_SEED", std::random_device()() >> 1));
    const int kills = EnvironmentNumber("GK_FIRE_KILLS", 3);
    std::printf("GK_FIRE_SEED=%u GK_FIRE_KILLS=%d\n", seed, kills);
    std::mt19937 random(seed);

    CSite site({.server = SiteServer::ProgramWithWatchdog,
                .options = [](GKDB_SERVEROPTION& options) { options.useridlen = kIdLength; },
                .start = false});
    std::map<NodeId, server::TerminalLink> everywhere;
    for (NodeId node = 1; node <= kTerminals; ++node) {
        site.RegisterTerminal({.node = node, .userIdLength = kIdLength});
        everywhere[node] = kLinked;
    }
    site.AddManager(kManagerId, CSite::kManagerPassword);
    std::vector<UserSeed> users = {
        {.id = "20000001", .card = kExpiredCard, .validUntil = At(2001, 1, 1), .links = everywhere},
        {.id = "30000001", .card = kOnlyAtFirstCard, .links = {{1, kLinked}}},
    };
    for (int index = 0; index < kAllowed; ++index) {
        users.push_back({.id = AllowedId(index), .card = AllowedCard(index), .links = everywhere});
    }
    site.AddUsers(users);
    site.Start();

    std::vector<CVirtualTerminal*> doors;
    for (NodeId node = 1; node <= kTerminals; ++node) {
        doors.push_back(&site.AddTerminal({.node = node, .userIdLength = kIdLength}));
    }

    CLedger ledger;
    std::deque<CBusyTerminal> terminals;
    std::deque<CBusyConsole> consoles;
    std::vector<std::jthread> work;
    work.reserve(doors.size() + kConsoles);
    for (CVirtualTerminal* door : doors) {
        work.emplace_back(std::bind_front(&CBusyTerminal::Run, &terminals.emplace_back(*door, site, ledger, random())));
    }
    for (int number = 0; number < kConsoles; ++number) {
        work.emplace_back(std::bind_front(&CBusyConsole::Run, &consoles.emplace_back(number, site, ledger, random())));
    }
    for (int kill = 0; kill < kills; ++kill) {
        // The moment of the kill is the point of the test: a random one once the load runs again.
        const std::size_t earlier = ledger.EventCount();
        ASSERT_TRUE(Eventually([&] { return ledger.EventCount() >= earlier + kEventsBetweenKills; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1000));
        ASSERT_TRUE(KillServer(site.Home())) << "kill " << kill;
        ASSERT_TRUE(ComesUp(site, 2 * kPatience)) << "kill " << kill;
    }
    const std::size_t beforeLastRun = ledger.EventCount();
    EXPECT_TRUE(Eventually([&] { return ledger.EventCount() >= beforeLastRun + kEventsBetweenKills; }));
    for (std::jthread& worker : work) {
        worker.request_stop();
    }
    work.clear();
    const CLedger::Entries& seen = ledger.Read();
    EXPECT_THAT(seen.violations, IsEmpty());

    auto stored = StoredEvents(site);
    for (const auto& [event, count] : stored) {
        EXPECT_EQ(count, 1) << "terminal " << event.first << " event " << event.second;
    }
    EXPECT_FALSE(seen.events.empty());
    for (const auto& event : seen.events) {
        EXPECT_EQ(stored[event], 1) << "terminal " << event.first << " event " << event.second;
    }
    EXPECT_FALSE(seen.watched.empty());
    for (const auto& event : seen.watched) {
        EXPECT_EQ(stored[event], 1) << "watched: terminal " << event.first << " event " << event.second;
    }

    // Database and cache agree: each terminal lets in exactly those whom the database links to it.
    for (CVirtualTerminal* door : doors) {
        ASSERT_TRUE(door->IsConnected() || LogsIn(*door, site)) << door->Node();
    }
    // Every terminal holds exactly the users whom the database stores on it, once it has been told what the kills
    // kept from it. All of them share one patience.
    const auto held = [](const CVirtualTerminal& door) {
        std::set<std::string> ids;
        for (const auto& [id, user] : door.State().users) {
            ids.insert(id);
        }
        return ids;
    };
    const auto agrees = [&](const CVirtualTerminal* door) { return held(*door) == site.UsersStoredOn(door->Node()); };
    if (!Eventually([&] { return std::ranges::all_of(doors, agrees); }, kDeliveryPatience)) {
        for (const CVirtualTerminal* door : doors) {
            EXPECT_THAT(held(*door), ContainerEq(site.UsersStoredOn(door->Node()))) << "terminal " << door->Node();
        }
    }
    const auto decides = [&](const std::string& id, std::uint32_t card, NodeId node) {
        const AuthAnswer answer = doors[node - 1]->PresentCard(card);
        const bool stays = IsStoredWithLink(site, id, node);
        EXPECT_EQ(answer.result == kOk, stays) << id << " at " << node;
        if (stays) {
            EXPECT_EQ(answer.value, id);
        }
    };
    for (CVirtualTerminal* door : doors) {
        EXPECT_EQ(door->PresentCard(AllowedCard(door->Node() % kAllowed)).value, AllowedId(door->Node() % kAllowed));
        EXPECT_NE(door->PresentCard(kExpiredCard).result, kOk);
    }
    for (const Enrolled& user : seen.enrolled) {
        EXPECT_TRUE(IsStoredWithLink(site, user.id, user.node)) << user.id;
        decides(user.id, user.card, user.node);
    }
    for (const ConsoleUser& user : seen.consoleUsers) {
        const bool stays = IsStoredWithLink(site, user.id, user.node);
        if (user.state != ConsoleUser::State::Uncertain) {
            EXPECT_EQ(stays, user.state == ConsoleUser::State::Live) << user.id;
        }
        decides(user.id, user.card, user.node);
    }
    std::printf("%zu events, %zu enrolments, %zu console users, %zu watched\n", seen.events.size(),
                seen.enrolled.size(), seen.consoleUsers.size(), seen.watched.size());
}

}  // namespace
}  // namespace gk::testkit
