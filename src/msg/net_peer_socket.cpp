#include "msg/net_peer_socket.h"

#include <utility>

#include <poll.h>
#include <sys/socket.h>

#include "platform/tcp.h"

namespace gk::msg {

CNetPeerSocket::CNetPeerSocket(CDescriptor socket, const CDesKey& key, std::size_t maxFrameSize,
                               std::size_t maxQueuedBytes)
    : CNetSocket(std::move(socket), key, maxFrameSize), m_maxQueuedBytes(maxQueuedBytes) {}

bool CNetPeerSocket::SendMessage(const CNetMessage& message) {
    Bytes frame;
    SerializeMessage(frame, message, m_mode, Key());

    const CLock lock(m_mutex);
    // Only the backlog counts, so that one message of any size gets through to a peer that reads.
    if (m_queue.size() - m_queueStart > m_maxQueuedBytes) Fail();
    if (m_sendFailed) return false;
    if (m_queue.empty()) {
        m_queue = std::move(frame);
    } else {
        Append(m_queue, frame);
    }
    WriteQueue();
    return !m_sendFailed;
}

void CNetPeerSocket::Flush() {
    const CLock lock(m_mutex);
    WriteQueue();
}

void CNetPeerSocket::Drain(TimePoint deadline) {
    const CClock& clock = SystemClock();
    CUniqueLock lock(m_mutex);
    const std::uint64_t goal = m_bytesWritten + m_queue.size() - m_queueStart;
    while (m_bytesWritten < goal && !m_sendFailed && clock.Now() < deadline) {
        lock.Unlock();
        WaitForDescriptor(Descriptor().Get(), POLLOUT, clock.BlockingTime(deadline));
        lock.Lock();
        WriteQueue();
    }
}

bool CNetPeerSocket::HasQueuedBytes() const {
    const CLock lock(m_mutex);
    return !m_queue.empty();
}

void CNetPeerSocket::Shutdown() const {
    shutdown(Descriptor().Get(), SHUT_RDWR);
}

void CNetPeerSocket::ShutdownReceiving() const {
    shutdown(Descriptor().Get(), SHUT_RD);
}

void CNetPeerSocket::WriteQueue() {
    if (m_queue.empty()) return;
    const std::optional<std::size_t> written = SendSome(Descriptor(), ByteSpan(m_queue).subspan(m_queueStart));
    if (!written) return Fail();
    m_bytesWritten += *written;
    m_queueStart += *written;

    // Moving the rest only when it is the smaller part keeps the cost of a long queue linear.
    if (m_queueStart >= m_queue.size() - m_queueStart) {
        m_queue = Bytes(m_queue.begin() + static_cast<std::ptrdiff_t>(std::exchange(m_queueStart, 0)), m_queue.end());
    }
}

void CNetPeerSocket::Fail() {
    m_sendFailed = true;
    m_queue = Bytes();
    m_queueStart = 0;
}

}  // namespace gk::msg
