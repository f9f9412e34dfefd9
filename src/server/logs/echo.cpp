#include "server/logs/echo.h"

#include <algorithm>
#include <cstdint>

#include "platform/bytes.h"
#include "protocol/local_messages.h"
#include "protocol/system_events.h"

namespace gk::server {
namespace {

struct EchoedEvent {
    TerminalEventType type;
    std::uint8_t code;
    std::uint32_t message;
    EchoDoorState door{};
};

constexpr EchoedEvent kEchoedEvents[] = {
    {TerminalEventType::Door, GKTerminalEvent::kDoorOpened, kEchoDoor, EchoDoorState::Opened},
    {TerminalEventType::Door, GKTerminalEvent::kDoorClosed, kEchoDoor, EchoDoorState::Closed},
    {TerminalEventType::Alarm, static_cast<std::uint8_t>(SystemAction::DoorWarning), kEchoDoorWarning},
    {TerminalEventType::Alarm, static_cast<std::uint8_t>(SystemAction::DoorEmergency), kEchoDoorEmergency},
};

}  // namespace

CEcho::CEcho(const CHome& home) : m_poster(home, kEchoMailbox) {}

void CEcho::Tell(NodeId node, const GKTerminalEvent& event, OleDate time) {
    const auto terminal = static_cast<std::uint32_t>(node);
    if (event.type == TerminalEventType::Access) {
        const EchoAccess access{.time = time, .node = terminal, .userId = event.userId, .authResult = event.result};
        LocalMessage message{.id = kEchoAccess};
        std::ranges::copy(AsBytes(access), message.data.begin());
        m_poster.Post(message);
    }
    for (const EchoedEvent& echoed : kEchoedEvents) {
        if (echoed.type != event.type || echoed.code != event.code) continue;
        m_poster.Post({.id = echoed.message, .wParam = terminal, .lParam = static_cast<std::uint32_t>(echoed.door)});
    }
}

}  // namespace gk::server
