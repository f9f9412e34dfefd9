#include "framing/socket/hx_socket.h"

#include <utility>

#include <sys/socket.h>

#include "platform/tcp.h"

namespace gk::framing {

bool HxSocketInit() {
    return static_cast<bool>(CDescriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)));
}

CHxSocket::CHxSocket(CDescriptor socket) : m_socket(std::move(socket)) {}

std::uint32_t CHxSocket::SendPacket(ByteSpan packet, Duration timeout) {
    if (!m_socket || packet.size() > kMaxPacketSize) return 0;

    const auto length = static_cast<PacketLength>(packet.size());
    if (SendAll(m_socket, AsBytes(length), timeout) && SendAll(m_socket, packet, timeout))
        return sizeof length + length;

    // After half a packet the peer could never find the start of the next one.
    shutdown(m_socket.Get(), SHUT_RDWR);
    return 0;
}

}  // namespace gk::framing
