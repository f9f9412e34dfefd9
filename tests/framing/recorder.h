#pragma once

#include <vector>

#include <poll.h>

#include "framing/socket/hx_socket_manager.h"
#include "testkit/base/wait.h"

namespace gk::framing {

/// Everything that a handler was told.
struct Recorder {
    std::vector<SocketNotice> notices;
    std::vector<Bytes> packets;

    SocketEventHandler Handler() {
        return [this](SocketNotice notice, CHxSocketManager& connection) {
            notices.push_back(notice);
            if (notice != SocketNotice::Packet) return;
            packets.emplace_back(connection.LastPacket().begin(), connection.LastPacket().end());
        };
    }
};

/// Waits as an event loop would: it dispatches only when the descriptor is readable.
[[nodiscard]] inline bool AwaitNotice(CHxSocketManager& connection) {
    while (WaitForDescriptor(connection.Descriptor(), POLLIN, testkit::kPatience))
        if (connection.Dispatch()) return true;
    return false;
}

}  // namespace gk::framing
