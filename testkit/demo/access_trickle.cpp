#include "testkit/demo/access_trickle.h"

#include <ctime>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace gk::testkit {
namespace {

/// What a terminal writes into the log of an access.
constexpr std::uint8_t kGranted = 0;
constexpr std::uint8_t kDenied = 2;

/// A finger and a card that nobody has.
constexpr FingerNumber kStrangerFinger = 9001;
constexpr std::int32_t kStrangerCard = 424242;
constexpr std::string_view kWrongPassword = "1111";

/// The server drops a terminal that has been silent for three of its time-outs, which are 20 seconds.
constexpr Duration kStatusPeriod = std::chrono::seconds(15);

constexpr Duration kShortestPause{1200};
constexpr Duration kLongestPause{3000};

/// One alarm in this many random scenes, and it is cleared after this many steps.
constexpr int kAlarmOdds = 12;
constexpr int kAlarmSteps = 3;

/// A person tries a door that he may not pass once in this many times, besides the chance that it is his.
constexpr int kElsewhereOdds = 5;

/// Each kind of outcome once, before chance takes over.
constexpr Scene kOpening[] = {
    {.door = 1, .person = 0, .factor = AuthType::Fingerprint},
    {.door = 2, .factor = AuthType::Card},
    {.door = 3, .person = 2, .factor = AuthType::Password},
    {.door = 3, .person = 1, .factor = AuthType::Fingerprint},  // He may not pass that door.
    {.door = 2, .alarm = SystemAction::TamperSwitch},
    {.door = 1, .person = 0, .factor = AuthType::Password, .wrongPassword = true},
};

std::string Line(NodeId door, std::string_view what, std::string_view who, std::string_view outcome) {
    return fmt::format("{:%H:%M:%S}  Door {}  {:<16}{:<22}{}", fmt::localtime(std::time(nullptr)), door, what, who,
                       outcome);
}

std::string NameOf(const UserSeed* person) {
    return person ? fmt::format("{} {}", person->id, person->name) : "stranger";
}

std::string_view AlarmName(SystemAction alarm) {
    return alarm == SystemAction::TamperSwitch ? "tamper switch" : "door warning";
}

SystemAction ClearingOf(SystemAction alarm) {
    return alarm == SystemAction::TamperSwitch ? SystemAction::TamperSwitchCleared : SystemAction::DoorWarningCleared;
}

std::vector<AuthType> FactorsOf(const UserSeed& person) {
    std::vector<AuthType> factors;
    if (!person.fingers.empty()) factors.push_back(AuthType::Fingerprint);
    if (!person.password.empty()) factors.push_back(AuthType::Password);
    if (person.card != 0) factors.push_back(AuthType::Card);
    return factors;
}

}  // namespace

CAccessTrickle::CAccessTrickle(std::vector<CVirtualTerminal*> doors, std::uint16_t terminalPort)
    : m_doors(std::move(doors)), m_lastHeard(m_doors.size(), SystemClock().Now()), m_terminalPort(terminalPort) {}

Duration CAccessTrickle::Pause() {
    return Duration(std::uniform_int_distribution(kShortestPause.count(), kLongestPause.count())(m_random));
}

std::string CAccessTrickle::Step() {
    KeepQuietDoors();
    if (m_openDoor) {
        Door(*m_openDoor).UploadDoor(GKTerminalEvent::kDoorClosed);
        m_openDoor.reset();
    }
    if (m_alarm && --m_alarm->stepsLeft == 0) return Clear();
    return Play(NextScene());
}

Scene CAccessTrickle::NextScene() {
    if (m_openingScenes < std::size(kOpening)) return kOpening[m_openingScenes++];
    return RandomScene();
}

Scene CAccessTrickle::RandomScene() {
    const auto pick = [this](int count) { return std::uniform_int_distribution(0, count - 1)(m_random); };
    Scene scene{.door = static_cast<NodeId>(1 + pick(static_cast<int>(m_doors.size())))};
    if (!m_alarm && pick(kAlarmOdds) == 0) {
        scene.alarm = pick(2) == 0 ? SystemAction::TamperSwitch : SystemAction::DoorWarning;
        return scene;
    }

    // The stranger is one more among the people.
    const int person = pick(static_cast<int>(People().size()) + 1);
    if (person == static_cast<int>(People().size())) {
        scene.factor = pick(2) == 0 ? AuthType::Fingerprint : AuthType::Card;
        return scene;
    }
    // Mostly at a door that he may pass, as people go where they work.
    const UserSeed& seed = People()[person];
    if (pick(kElsewhereOdds) != 0) {
        const auto link = std::next(seed.links.begin(), pick(static_cast<int>(seed.links.size())));
        scene.door = link->first;
    }
    const std::vector<AuthType> factors = FactorsOf(seed);
    scene.person = person;
    scene.factor = factors[pick(static_cast<int>(factors.size()))];
    scene.wrongPassword = scene.factor == AuthType::Password && pick(5) == 0;
    return scene;
}

std::string CAccessTrickle::Play(const Scene& scene) {
    CVirtualTerminal& door = Door(scene.door);
    if (!Reach(door)) return Line(scene.door, "", "", "cannot reach the server");
    m_lastHeard[scene.door - 1] = SystemClock().Now();
    return scene.factor == AuthType::None ? Raise(door, scene.alarm) : Present(door, scene);
}

std::string CAccessTrickle::Present(CVirtualTerminal& door, const Scene& scene) {
    const UserSeed* person = scene.person == Scene::kStranger ? nullptr : &People().at(scene.person);
    AuthRequestKind kind{};
    std::string what;
    std::string subject;
    AuthAnswer answer;
    if (scene.factor == AuthType::Fingerprint) {
        const auto& fingers = person ? person->fingers : std::vector<FingerNumber>{kStrangerFinger};
        kind = AuthRequestKind::Identify;
        what = "finger";
        answer = door.PresentFinger(FingerTemplate(fingers[m_impression % fingers.size()], m_impression));
        ++m_impression;
    } else if (scene.factor == AuthType::Card) {
        const std::int32_t card = person ? person->card : kStrangerCard;
        kind = AuthRequestKind::Card;
        what = fmt::format("card {}", card);
        answer = door.PresentCard(static_cast<std::uint32_t>(card));
    } else {
        kind = AuthRequestKind::Password;
        what = scene.wrongPassword ? "wrong password" : "password";
        // A stranger's password is wrong whatever he types.
        subject = person ? person->id : std::string();
        const bool wrong = scene.wrongPassword || !person;
        answer = door.PresentPassword(subject, wrong ? kWrongPassword : person->password);
    }

    const bool granted = answer.result == kOk;
    const ResultCode logged =
        door.UploadAccess(answer.value.empty() ? subject : answer.value, kind, granted ? kGranted : kDenied);
    std::string outcome = granted ? "granted" : "refused";
    if (!granted && answer.result != GKCOMSVR_ERR_AUTHENTICATE_FAIL) {
        outcome += fmt::format(" ({})", ResultCodeName(answer.result));  // No answer, rather than a refusal.
    }
    if (logged != kOk) outcome += fmt::format(", not logged ({})", ResultCodeName(logged));
    if (granted) {
        door.UploadDoor(GKTerminalEvent::kDoorOpened);
        m_openDoor = door.Node();
    }
    return Line(door.Node(), what, NameOf(granted ? PersonWithId(answer.value) : person), outcome);
}

std::string CAccessTrickle::Raise(CVirtualTerminal& door, SystemAction alarm) {
    const ResultCode sent = door.UploadAlarm(static_cast<std::uint8_t>(alarm));
    m_alarm = RaisedAlarm{.door = door.Node(), .alarm = alarm, .stepsLeft = kAlarmSteps};
    return Line(door.Node(), AlarmName(alarm), "",
                sent == kOk ? "alarm" : fmt::format("alarm not sent ({})", ResultCodeName(sent)));
}

std::string CAccessTrickle::Clear() {
    const RaisedAlarm alarm = *m_alarm;
    m_alarm.reset();
    CVirtualTerminal& door = Door(alarm.door);
    if (!Reach(door)) return Line(alarm.door, "", "", "cannot reach the server");
    door.UploadAlarm(static_cast<std::uint8_t>(ClearingOf(alarm.alarm)));
    return Line(alarm.door, AlarmName(alarm.alarm), "", "cleared");
}

bool CAccessTrickle::Reach(CVirtualTerminal& door) {
    return door.IsConnected() || door.LogIn(m_terminalPort) == NodeStatus::Normal;
}

void CAccessTrickle::KeepQuietDoors() {
    const TimePoint now = SystemClock().Now();
    for (std::size_t place = 0; place < m_doors.size(); ++place) {
        if (now - m_lastHeard[place] < kStatusPeriod) continue;
        CVirtualTerminal& door = *m_doors[place];
        if (Reach(door)) door.ReportStatus();
        m_lastHeard[place] = now;
    }
}

}  // namespace gk::testkit
