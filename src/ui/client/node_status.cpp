#include "ui/client/node_status.h"

#include <algorithm>
#include <iterator>

#include <QObject>

#include "protocol/node_flags.h"

namespace gk::ui {
namespace {

// The server never sets these three, but they have their texts.
constexpr NodeStatus kStandby{3};
constexpr NodeStatus kInvalidId{4};
constexpr NodeStatus kTimeRestricted{9};

struct StatusLook {
    NodeStatus status;
    NodeCondition condition;
    const char* text;
    const char* monitorText = text;
};

using enum NodeCondition;

constexpr StatusLook kUnknown{NodeStatus::None, Faulty, QT_TRANSLATE_NOOP("QObject", "Unknown")};
constexpr StatusLook kLooks[] = {
    {NodeStatus::Normal, Normal, QT_TRANSLATE_NOOP("QObject", "Normal")},
    {NodeStatus::NotConnected, NotConnected, QT_TRANSLATE_NOOP("QObject", "Not Connected")},
    {NodeStatus::NotRegistered, NotRegistered, QT_TRANSLATE_NOOP("QObject", "Not Registered")},
    {kStandby, Faulty, QT_TRANSLATE_NOOP("QObject", "Standby")},
    {kInvalidId, Faulty, QT_TRANSLATE_NOOP("QObject", "Invalid Terminal ID"),
     QT_TRANSLATE_NOOP("QObject", "Invalid Node ID")},
    {NodeStatus::UserIdLengthDiffers, Faulty, QT_TRANSLATE_NOOP("QObject", "Invalid Settings(USERIDLEN)")},
    {NodeStatus::FingerCountDiffers, Faulty, QT_TRANSLATE_NOOP("QObject", "Invalid Settings(FINGERCNT)")},
    {NodeStatus::HardwareAddressDiffers, Faulty, QT_TRANSLATE_NOOP("QObject", "Invalid Settings(MACADDR)")},
    {NodeStatus::UserCountDiffers, OutOfStep, QT_TRANSLATE_NOOP("QObject", "Synchronization  Error"),
     QT_TRANSLATE_NOOP("QObject", "Synchronize Error")},
    {kTimeRestricted, TimeRestricted, QT_TRANSLATE_NOOP("QObject", "Time Restricted"),
     QT_TRANSLATE_NOOP("QObject", "Synchronize Error")},
    {NodeStatus::Undecided, Faulty, QT_TRANSLATE_NOOP("QObject", "Callback Error")},
    {NodeStatus::DatabaseError, Faulty, QT_TRANSLATE_NOOP("QObject", "DB Error")},
    {NodeStatus::UserCountUnreadable, Faulty, QT_TRANSLATE_NOOP("QObject", "Comm Error")},
    {NodeStatus::FirmwareDiffers, WrongFirmware, QT_TRANSLATE_NOOP("QObject", "Firmware Version Error"),
     QT_TRANSLATE_NOOP("QObject", "Firmware version Error")},
    {NodeStatus::None, Faulty, QT_TRANSLATE_NOOP("QObject", "None")},
};

const StatusLook& LookOf(NodeState state) {
    const bool outOfStep = state.status == NodeStatus::Normal && (state.flags & kNodeFlagsOutOfStep) != 0;
    const auto* found =
        std::ranges::find(kLooks, outOfStep ? NodeStatus::UserCountDiffers : state.status, &StatusLook::status);
    return found == std::end(kLooks) ? kUnknown : *found;
}

const char* PictureOf(std::uint32_t hardwareType) {
    switch (hardwareType) {
        case 1:
        case 3: return "terminal-classic";
        case 5: return "terminal-card";
        case 7: return "terminal-model7";
        case 8: return "terminal-model8";
        case 9: return "terminal-model9";
        default: return "terminal-standard";
    }
}

}  // namespace

NodeCondition ConditionOf(NodeState state) {
    return LookOf(state).condition;
}

bool IsOnLine(NodeState state) {
    const NodeCondition condition = ConditionOf(state);
    return condition != NotConnected && condition != NotRegistered && condition != Faulty;
}

QString GetNodeStatusText(NodeState state, Product product) {
    const StatusLook& look = LookOf(state);
    return QObject::tr(product == Product::Monitor ? look.monitorText : look.text);
}

Mark MarkOf(NodeCondition condition) {
    switch (condition) {
        case Normal: return Mark::Good;
        case TimeRestricted: return Mark::Time;
        case OutOfStep:
        case WrongFirmware: return Mark::Warning;
        case NotConnected: return Mark::Offline;
        case NotRegistered: return Mark::New;
        case Faulty: break;
    }
    return Mark::Error;
}

QIcon TerminalIcon(std::uint32_t hardwareType, NodeCondition condition) {
    return OwnIcon(PictureOf(hardwareType), MarkOf(condition));
}

}  // namespace gk::ui
