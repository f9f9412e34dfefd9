#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "protocol/system_events.h"
#include "testkit/demo/cast.h"

namespace gk::testkit {

/// Something that happens at a door: a person, or a stranger, presents a factor, or the terminal raises an alarm.
struct Scene {
    static constexpr int kStranger = -1;

    NodeId door = 1;
    int person = kStranger;            ///< An index into `People()`.
    AuthType factor = AuthType::None;  ///< `Fingerprint`, `Password` or `Card`; `None` for an alarm.
    bool wrongPassword = false;
    SystemAction alarm = SystemAction::None;
};

/// Plays the doors of the demonstration: first a few scenes that show each kind of outcome, then random ones. Each
/// access goes the whole way, as at a real door: the terminal asks the server, acts on the answer and uploads the
/// event. A door that has lost its server logs in again, and a quiet one reports its status, so that the server keeps
/// it.
class CAccessTrickle {
public:
    /// `doors[n - 1]` is door n. They outlive this object.
    CAccessTrickle(std::vector<CVirtualTerminal*> doors, std::uint16_t terminalPort);

    /// How long to wait before the next step.
    Duration Pause();

    /// Plays the next scene, or ends an alarm, and tells in one line what came of it.
    std::string Step();

private:
    struct RaisedAlarm {
        NodeId door = 0;
        SystemAction alarm = SystemAction::None;
        int stepsLeft = 0;
    };

    Scene NextScene();
    Scene RandomScene();
    std::string Play(const Scene& scene);
    std::string Present(CVirtualTerminal& door, const Scene& scene);
    std::string Raise(CVirtualTerminal& door, SystemAction alarm);
    std::string Clear();

    /// Logs a door in again when it has lost its server. False when it cannot.
    bool Reach(CVirtualTerminal& door);
    void KeepQuietDoors();
    CVirtualTerminal& Door(NodeId node) { return *m_doors.at(node - 1); }

    std::vector<CVirtualTerminal*> m_doors;
    std::vector<TimePoint> m_lastHeard;
    const std::uint16_t m_terminalPort;
    std::mt19937 m_random{std::random_device()()};
    std::size_t m_openingScenes = 0;
    int m_impression = kFreshImpression;
    std::optional<NodeId> m_openDoor;
    std::optional<RaisedAlarm> m_alarm;
};

}  // namespace gk::testkit
