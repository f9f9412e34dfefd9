#include "msg/net_socket.h"

#include <array>
#include <utility>

#include <poll.h>

#include "platform/tcp.h"

namespace gk::msg {

CNetSocket::CNetSocket(CDescriptor socket, const CDesKey& key, std::size_t maxFrameSize)
    : m_socket(std::move(socket)), m_key(key), m_decoder(key, maxFrameSize) {}

bool CNetSocket::SendMessage(const CNetMessage& message, NetMode mode, Duration timeout) const {
    Bytes frame;
    SerializeMessage(frame, message, mode, m_key);
    return SendAll(m_socket, frame, timeout);
}

std::optional<CNetMessage> CNetSocket::ReceiveMessage(Duration timeout) {
    const CClock& clock = SystemClock();
    const TimePoint deadline = clock.Now() + timeout;
    while (true) {
        if (std::optional<CNetMessage> message = NextBuffered()) return message;
        if (m_ended) return std::nullopt;
        const bool arrived = WaitForDescriptor(m_socket.Get(), POLLIN, clock.BlockingTime(deadline)) && Fill();
        if (!arrived && clock.Now() >= deadline) return std::nullopt;
    }
}

std::optional<CNetMessage> CNetSocket::NextBuffered() {
    std::optional<CNetMessage> message = m_decoder.Next();
    if (m_decoder.Failed()) m_ended = true;
    return message;
}

void CNetSocket::ReleaseReceived() {
    m_decoder.Release();
    m_ended = true;
}

bool CNetSocket::Fill() {
    if (m_ended) return false;
    std::array<std::uint8_t, 64 * 1024> chunk;
    const std::optional<std::size_t> count = ReceiveSome(m_socket, chunk);
    m_ended = !count;
    if (count.value_or(0) == 0) return false;
    m_decoder.Feed(ByteSpan(chunk).first(*count));
    m_bytesReceived += *count;
    return true;
}

}  // namespace gk::msg
