#include "framing/socket/hx_socket_manager.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/tcp.h"

namespace gk::framing {
namespace {

/// A packet grows as its bytes arrive, so that merely announcing a long one costs us little.
constexpr std::size_t kGrowth = 64 * 1024;

}  // namespace

CHxSocketManager::CHxSocketManager(CDescriptor socket) : CHxSocket(std::move(socket)) {}

void CHxSocketManager::SetEventHandler(SocketEventHandler handler) {
    m_handler = std::move(handler);
}

bool CHxSocketManager::Dispatch() {
    std::optional<SocketNotice> notice;
    try {
        notice = Receive();
    } catch (const std::bad_alloc&) {
        notice = End(SocketNotice::Broken);
    }
    if (!notice) return false;

    // A copy, because the handler may replace itself or destroy this object.
    if (const SocketEventHandler handler = m_handler) handler(*notice, *this);
    return true;
}

void CHxSocketManager::Disconnect() {
    m_socket.Close();
    m_body = Bytes();
    m_received = 0;
}

std::optional<SocketNotice> CHxSocketManager::Receive() {
    while (m_socket) {
        const std::optional<std::size_t> count = ReceiveSome(m_socket, RoomForNextBytes());
        if (!count) return End(m_received == 0 ? SocketNotice::Closed : SocketNotice::Broken);
        if (*count == 0) break;

        m_received += *count;
        if (m_received < sizeof m_length) continue;
        if (m_length > kMaxPacketSize) return End(SocketNotice::Broken);
        if (m_received == sizeof m_length + m_length) {
            m_lastPacket = std::exchange(m_body, {});
            m_received = 0;
            return SocketNotice::Packet;
        }
    }
    return std::nullopt;
}

MutableByteSpan CHxSocketManager::RoomForNextBytes() {
    if (m_received < sizeof m_length) return AsMutableBytes(m_length).subspan(m_received);

    const std::size_t filled = m_received - sizeof m_length;
    m_body.resize(std::min<std::size_t>(m_length, filled + kGrowth));
    return MutableByteSpan(m_body).subspan(filled);
}

SocketNotice CHxSocketManager::End(SocketNotice notice) {
    Disconnect();
    return notice;
}

bool CHxSocketClient::Connect(const std::string& host, std::uint16_t port, Duration timeout) {
    Disconnect();
    m_socket = ConnectTcp(host, port, timeout);
    return IsConnected();
}

}  // namespace gk::framing
