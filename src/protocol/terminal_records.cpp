#include "protocol/terminal_records.h"

#include <algorithm>

namespace gk::inline protocol {

std::optional<GKTemplateSlot> GKTemplateSlot::From(ByteSpan bytes) {
    if (bytes.size() > kCapacity) return std::nullopt;
    GKTemplateSlot slot{.length = static_cast<std::uint16_t>(bytes.size())};
    std::ranges::copy(bytes, slot.data.begin());
    return slot;
}

GKTerminalTime GKTerminalTime::From(OleDate date) {
    const DateFields fields = date.Fields();
    return {.year = static_cast<std::uint16_t>(fields.year),
            .month = static_cast<std::uint8_t>(fields.month),
            .day = static_cast<std::uint8_t>(fields.day),
            .hour = static_cast<std::uint8_t>(fields.hour),
            .minute = static_cast<std::uint8_t>(fields.minute),
            .second = static_cast<std::uint8_t>(fields.second)};
}

GKTerminalLogin2 AsLogin2(const GKTerminalLogin& login) {
    return {.login = login, .hardwareType = 1};
}

GKTerminalLogin2 AsLogin2(const GKTerminalLogin3& login) {
    return {.login = {.nodeId = static_cast<std::uint8_t>(login.nodeId),
                      .networkTimeout = login.networkTimeout,
                      .hardwareAddress = login.hardwareAddress,
                      .firmwareVersion = login.firmwareVersion,
                      .userCount = login.userCount,
                      .userIdLength = login.userIdLength,
                      .fingerCount = login.fingerCount,
                      .unused = login.unused,
                      .firmwareMinorVersion = login.firmwareMinorVersion},
            .hardwareType = login.hardwareType};
}

}  // namespace gk::inline protocol
