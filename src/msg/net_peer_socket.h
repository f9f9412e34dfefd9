#pragma once

#include <atomic>
#include <cstdint>

#include "msg/net_socket.h"
#include "platform/mutex.h"

namespace gk::msg {

/// The server's end of a connection. Any thread may send, and none is held up: what the socket does not take at once
/// waits in a bounded queue. Only the connection's thread receives.
class CNetPeerSocket : private CNetSocket {
public:
    CNetPeerSocket(CDescriptor socket, const CDesKey& key, std::size_t maxFrameSize, std::size_t maxQueuedBytes);

    using CNetSocket::BytesReceived;
    using CNetSocket::Descriptor;
    using CNetSocket::Fill;
    using CNetSocket::HasEnded;
    using CNetSocket::HasPartialFrame;
    using CNetSocket::NextBuffered;
    using CNetSocket::ReleaseReceived;
    using CNetSocket::SetMaxFrameSize;

    void SetMode(NetMode mode) { m_mode = mode; }

    /// False once the socket has failed or the queue has overflowed, and from then on.
    bool SendMessage(const CNetMessage& message);

    /// Writes as much of the queue as the socket takes.
    void Flush();

    /// Flushes until everything sent so far has been written, sending fails or the machine's clock reaches `deadline`.
    void Drain(TimePoint deadline);

    bool HasQueuedBytes() const;
    bool HasSendFailed() const { return m_sendFailed; }

    /// Ends the connection in both directions. The descriptor stays valid for the threads that still use it.
    void Shutdown() const;

    /// Ends receiving only, which the connection's thread takes for the peer's end. The peer sees nothing yet.
    void ShutdownReceiving() const;

private:
    void WriteQueue() GK_REQUIRES(m_mutex);
    void Fail() GK_REQUIRES(m_mutex);

    const std::size_t m_maxQueuedBytes;
    std::atomic<NetMode> m_mode = NET_MODE_PLAIN;
    std::atomic<bool> m_sendFailed = false;

    mutable CMutex m_mutex;
    Bytes m_queue GK_GUARDED_BY(m_mutex);
    std::size_t m_queueStart GK_GUARDED_BY(m_mutex) = 0;  ///< The bytes before it have been written.
    std::uint64_t m_bytesWritten GK_GUARDED_BY(m_mutex) = 0;
};

}  // namespace gk::msg
