#include "testkit/terminals/terminal_bench.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace gk::testkit {
namespace {

/// What a terminal writes into the log of an access.
constexpr std::uint8_t kGranted = 0;
constexpr std::uint8_t kDenied = 2;

/// The server drops a terminal that has been silent for three of its time-outs; the terminal states 20 seconds.
constexpr Duration kStatusPeriod = std::chrono::seconds(15);
constexpr Duration kRetryPeriod = std::chrono::seconds(5);

/// One scene of the trickle in this many has a stranger at the door.
constexpr int kStrangerOdds = 6;
constexpr std::string_view kWrongPassword = "0000";

std::string_view FactorName(Factor factor) {
    switch (factor) {
        case Factor::Finger: return "finger";
        case Factor::Card: return "card";
        case Factor::Password: return "password";
    }
    return "";
}

std::string HexAddress(const HardwareAddress& address) {
    return fmt::format("{:02x}", fmt::join(address, ":"));
}

}  // namespace

std::string DescribeStatus(NodeStatus status, NodeId node) {
    switch (status) {
        case NodeStatus::Normal: return "ready";
        case NodeStatus::NotRegistered:
            return fmt::format("not registered: register terminal ID {} in the console while it is connected", node);
        case NodeStatus::UserIdLengthDiffers: return "its user ID length differs from the server's: see --id-length";
        case NodeStatus::FingerCountDiffers: return "its finger count differs from the server's: see --fingers";
        case NodeStatus::HardwareAddressDiffers:
            return "the server has another device under this ID: delete the terminal in the console and register it "
                   "again, or use another ID";
        case NodeStatus::UserCountDiffers: return "ready; its users differ from the server's: synchronise them";
        case NodeStatus::NumberInUse: return "another terminal is connected under this ID";
        case NodeStatus::FirmwareDiffers: return "the server refuses its firmware";
        case NodeStatus::Undecided: return "not connected";
        default: return fmt::format("status {}", static_cast<int>(status));
    }
}

CTerminalBench::CTerminalBench(const BenchSetup& setup) : m_setup(setup), m_store(setup.folder) {
    for (const NodeId node : setup.nodes) {
        m_claims.push_back(m_store.Claim(node));
        std::optional<SavedTerminal> saved = m_store.Load(node);
        Door door{.address = saved ? saved->address : CTerminalStore::NewAddress()};
        door.terminal = std::make_unique<CVirtualTerminal>(TerminalSetup{.node = node,
                                                                         .userIdLength = setup.userIdLength,
                                                                         .fingerCount = setup.fingerCount,
                                                                         .hardwareAddress = door.address,
                                                                         .clock = &SystemClock()},
                                                           setup.key);
        if (saved) {
            door.terminal->Edit([&](TerminalState& state) {
                const NodeStatus status = state.status;
                state = std::move(saved->state);
                state.status = status;
            });
        }
        m_doors.push_back(std::move(door));
        Save(m_doors.back());
    }
}

CTerminalBench::~CTerminalBench() {
    for (const Door& door : m_doors) {
        try {
            Save(door);
        } catch (const std::exception&) {
            // The previous save stays in place.
        }
    }
}

bool CTerminalBench::Has(NodeId node) const {
    return std::ranges::any_of(m_doors, [node](const Door& door) { return door.terminal->Node() == node; });
}

CTerminalBench::Door& CTerminalBench::At(NodeId node) {
    const auto found =
        std::ranges::find_if(m_doors, [node](const Door& door) { return door.terminal->Node() == node; });
    if (found == m_doors.end()) throw std::out_of_range(fmt::format("There is no terminal {} here", node));
    return *found;
}

std::string CTerminalBench::Line(NodeId node, const std::string& text) const {
    return fmt::format("{:%H:%M:%S}  Terminal {}  {}", fmt::localtime(std::time(nullptr)), node, text);
}

void CTerminalBench::Save(const Door& door) const {
    m_store.Save(door.terminal->Node(), {.address = door.address, .state = door.terminal->State()});
}

bool CTerminalBench::Reach(Door& door) {
    if (door.terminal->IsConnected()) return true;
    const TimePoint now = SystemClock().Now();
    door.lastTry = now;
    const std::optional<NodeStatus> status = door.terminal->LogIn(m_setup.host, m_setup.port);
    if (!status) return false;
    door.lastHeard = now;
    door.terminal->Edit([&](TerminalState& state) { state.status = *status; });
    return true;
}

std::string CTerminalBench::Enrol(NodeId node, int number) {
    Door& door = At(node);
    const Person person = PersonNumber(number);
    if (!Reach(door)) return Line(node, fmt::format("cannot reach {}:{}", m_setup.host, m_setup.port));
    door.lastHeard = SystemClock().Now();
    const ResultCode result = door.terminal->Enrol(PropertyOf(person), TemplatesOf(person));
    const std::string who = fmt::format("{} {}", person.id, person.name);
    if (result != kOk) return Line(node, fmt::format("enrolling {} failed ({})", who, ResultCodeName(result)));
    return Line(node, fmt::format("enrolled {}: finger, {}", who,
                                  person.card != 0 ? fmt::format("card {}", person.card)
                                                   : fmt::format("password {}", person.password)));
}

std::string CTerminalBench::Present(NodeId node, int number, Factor factor) {
    Door& door = At(node);
    const Person person = PersonNumber(number);
    if (!Reach(door)) return Line(node, fmt::format("cannot reach {}:{}", m_setup.host, m_setup.port));
    door.lastHeard = SystemClock().Now();

    CVirtualTerminal& terminal = *door.terminal;
    AuthRequestKind kind{};
    AuthAnswer answer;
    std::string subject;
    std::string what(FactorName(factor));
    if (factor == Factor::Finger && terminal.User(person.id)) {
        // The server searches only among the users that the terminal does not store, since the terminal has already
        // tried its own; for one of those it verifies the finger against the ID.
        kind = AuthRequestKind::Fingerprint;
        subject = person.id;
        what = "ID and finger";
        answer = terminal.PresentFinger(person.id, Impression(person, m_impression++));
    } else if (factor == Factor::Finger) {
        kind = AuthRequestKind::Identify;
        answer = terminal.PresentFinger(Impression(person, m_impression++));
    } else if (factor == Factor::Card) {
        // Someone without a card of his own shows one that nobody has.
        const std::uint32_t card = person.card != 0 ? person.card : PersonNumber(Person::kLast).card + 1;
        kind = AuthRequestKind::Card;
        what = fmt::format("card {}", card);
        answer = terminal.PresentCard(card);
    } else {
        kind = AuthRequestKind::Password;
        subject = person.id;
        answer = terminal.PresentPassword(subject, person.password.empty() ? kWrongPassword : person.password);
    }

    const bool granted = answer.result == kOk;
    const ResultCode logged =
        terminal.UploadAccess(answer.value.empty() ? subject : answer.value, kind, granted ? kGranted : kDenied);
    std::string outcome = granted ? fmt::format("granted to {}", answer.value) : "refused";
    if (!granted && answer.result != GKCOMSVR_ERR_AUTHENTICATE_FAIL) {
        outcome += fmt::format(" ({})", ResultCodeName(answer.result));
    }
    if (logged != kOk) outcome += fmt::format(", not logged ({})", ResultCodeName(logged));
    if (granted) {
        terminal.UploadDoor(GKTerminalEvent::kDoorOpened);
        terminal.UploadDoor(GKTerminalEvent::kDoorClosed);
    }
    return Line(node, fmt::format("{:<16}{:<24}{}", what, fmt::format("{} {}", person.id, person.name), outcome));
}

std::string CTerminalBench::Trickle() {
    const auto pick = [this](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    };
    const Door& door = m_doors[pick(m_doors.size())];
    const NodeId node = door.terminal->Node();

    std::vector<int> stored;
    for (const auto& [id, user] : door.terminal->State().users) {
        for (int number = Person::kFirst; number <= Person::kLast; ++number) {
            if (PersonNumber(number).id == id) stored.push_back(number);
        }
    }
    int number = stored.empty() ? 0 : stored[pick(stored.size())];
    if (stored.empty() || pick(kStrangerOdds) == 0) {
        // Somebody whom the terminal does not store; the server may still know him from another one.
        for (number = Person::kLast; number > Person::kFirst && std::ranges::find(stored, number) != stored.end();
             --number) {
        }
    }
    const Person person = PersonNumber(number);
    const Factor second = person.card != 0 ? Factor::Card : Factor::Password;
    return Present(node, number, pick(2) == 0 ? Factor::Finger : second);
}

std::vector<std::string> CTerminalBench::KeepUp() {
    std::vector<std::string> news;
    const TimePoint now = SystemClock().Now();
    for (Door& door : m_doors) {
        CVirtualTerminal& terminal = *door.terminal;
        if (!terminal.IsConnected() && now - door.lastTry >= kRetryPeriod) Reach(door);
        if (terminal.IsConnected() && now - door.lastHeard >= kStatusPeriod) {
            if (terminal.ReportStatus()) door.lastHeard = now;
        }
        const NodeStatus status = terminal.IsConnected() ? terminal.State().status : NodeStatus::Undecided;
        if (status != door.reported) {
            door.reported = status;
            news.push_back(
                Line(terminal.Node(),
                     status == NodeStatus::Undecided
                         ? fmt::format("cannot reach {}:{}; trying again every {} s", m_setup.host, m_setup.port,
                                       std::chrono::duration_cast<std::chrono::seconds>(kRetryPeriod).count())
                         : DescribeStatus(status, terminal.Node())));
        }
        Save(door);
    }
    return news;
}

namespace {

/// The table's version and its timezones that have a name, so that one sent from a console can be seen to arrive.
std::string DescribeTimezones(const GKTimezoneTable2& table) {
    if (table.version == 0) return "timezones: the factory's";
    std::vector<std::string> named;
    for (const GKTimezone2& timezone : table.timezones) {
        if (!timezone.name.Empty()) named.push_back(fmt::format("{} {}", timezone.code, timezone.name.View()));
    }
    return fmt::format("timezones of version {}: {}", table.version,
                       named.empty() ? "none named" : fmt::format("{}", fmt::join(named, ", ")));
}

}  // namespace

std::vector<std::string> CTerminalBench::Describe() const {
    std::vector<std::string> lines;
    for (const Door& door : m_doors) {
        const CVirtualTerminal& terminal = *door.terminal;
        const TerminalState state = terminal.State();
        std::vector<std::string> users;
        for (const auto& [id, user] : state.users)
            users.push_back(fmt::format("{} in timezone {}", id, user.property.timezoneCode));
        lines.push_back(fmt::format(
            "Terminal {}  address {}  {}  {}  users: {}", terminal.Node(), HexAddress(door.address),
            DescribeStatus(door.reported.value_or(NodeStatus::Undecided), terminal.Node()),
            DescribeTimezones(state.timezones), users.empty() ? "none" : fmt::format("{}", fmt::join(users, ", "))));
    }
    return lines;
}

}  // namespace gk::testkit
