#include "msg/net_socket_thread.h"

#include <chrono>
#include <system_error>
#include <utility>

#include <poll.h>

#include "platform/memory.h"

namespace gk::msg {
namespace {

constexpr Duration kUntilWoken(-1);

/// A connection that has received more than this is likely to have left freed memory that the allocator keeps.
constexpr std::uint64_t kMuchReceived = 1024 * 1024;

}  // namespace

CNetSocketThread::CNetSocketThread(CDescriptor socket, std::string peerAddress, const CDesKey& key,
                                   const NetLimits& limits)
    : m_peerAddress(std::move(peerAddress)),
      m_maxHeldBytes(limits.maxFrameSize / 16),  // A message of few bytes takes many more once it is parsed.
      m_frameDeadline(limits.frameDeadline),
      m_socket(std::move(socket), key, limits.maxFrameSizeBeforeLogIn, limits.maxQueuedBytes) {}

void CNetSocketThread::SetMaxFrameSize(std::size_t size) {
    const CLock lock(m_readMutex);
    m_socket.SetMaxFrameSize(size);
}

bool CNetSocketThread::SendMessage(const CNetMessage& message) {
    if (m_closing) return false;
    const bool sent = m_socket.SendMessage(message);
    if (!sent || m_socket.HasQueuedBytes()) Wake();
    return sent;
}

void CNetSocketThread::Pump(Duration timeout, const MessageFilter& filter) {
    bool read = false;
    {
        const CLock lock(m_readMutex);
        if (FilterBuffered(filter)) return;
        read = MayReadMore();
    }
    if (!Poll(timeout, read)) return;
    const CLock lock(m_readMutex);
    FillAndFilter(filter);
}

void CNetSocketThread::PumpBeside(Duration timeout, const CWakeEvent& wake, const MessageFilter& filter) {
    // The connection's thread leaves the socket alone meanwhile, so that the two do not meet at the lock. It is woken
    // at the end to deliver what the filter left, to meet an end that was read here, and to read again.
    ++m_readersBeside;
    const struct Leave {
        CNetSocketThread& connection;
        ~Leave() {
            --connection.m_readersBeside;
            connection.Wake();
        }
    } leave{*this};

    bool read = false;
    {
        const CLock lock(m_readMutex);
        if (FilterBuffered(filter)) return;
        read = MayReadMore();
    }
    pollfd watched[] = {{read && IsOpen() ? m_socket.Descriptor().Get() : -1, POLLIN, 0},
                        {wake.Descriptor(), POLLIN, 0}};
    if (poll(watched, std::size(watched), static_cast<int>(timeout.count())) <= 0) return;
    if (watched[1].revents != 0) wake.Clear();
    if (watched[0].revents == 0) return;

    const CLock lock(m_readMutex);
    FillAndFilter(filter);
}

bool CNetSocketThread::Start(std::function<void()> body) {
    const CLock lock(m_threadMutex);
    try {
        m_thread = std::jthread([this, run = std::move(body)] {
            run();
            m_finished = true;
        });
        return true;
    } catch (const std::system_error&) {
        m_finished = true;
        return false;
    }
}

void CNetSocketThread::Join() {
    const CLock lock(m_threadMutex);
    if (m_thread.joinable()) m_thread.join();
}

std::optional<CNetMessage> CNetSocketThread::WaitForMessage() {
    Duration timeout = kUntilWoken;
    while (!m_closing && !m_socket.HasSendFailed()) {
        {
            const CLock lock(m_readMutex);
            if (!m_held.empty()) {
                CNetMessage message = std::move(m_held.front());
                m_held.pop_front();
                if (m_held.empty()) m_heldBytes = 0;
                return message;
            }
            if (std::optional<CNetMessage> message = NextBuffered()) return message;
            timeout = UntilFrameDeadline();
            // A peer that has stopped in the middle of a frame holds its buffer and its thread for nothing.
            if (timeout == Duration::zero()) m_receiveFailed = true;
            if (m_receiveFailed) break;
        }
        // The bytes that woke this thread are left to a reader that has come beside it during the sleep.
        if (Poll(timeout, m_readersBeside == 0) && m_readersBeside == 0) {
            // Another thread that pumps leaves nothing in the decoder, so this may read on.
            const CLock lock(m_readMutex);
            m_socket.Fill();
        }
    }
    return std::nullopt;
}

bool CNetSocketThread::BeginClosing() {
    const bool first = !m_closing.exchange(true);
    Wake();
    return first;
}

void CNetSocketThread::ReleaseReceived() {
    std::uint64_t received = 0;
    {
        const CLock lock(m_readMutex);
        received = m_socket.BytesReceived();
        m_socket.ReleaseReceived();
        m_held = {};
        m_heldBytes = 0;
        m_frameBegunAt.reset();
    }
    if (received > kMuchReceived) ReturnFreedMemory();
}

std::optional<CNetMessage> CNetSocketThread::NextBuffered() {
    std::optional<CNetMessage> message = m_socket.NextBuffered();
    if (m_socket.HasEnded()) m_receiveFailed = true;
    // Each frame has its own deadline, which runs from its first bytes.
    if (message || !m_socket.HasPartialFrame()) {
        m_frameBegunAt.reset();
    } else if (!m_frameBegunAt) {
        m_frameBegunAt = SystemClock().Now();
    }
    return message;
}

// Zero once the deadline has passed.
Duration CNetSocketThread::UntilFrameDeadline() const {
    if (!m_frameBegunAt) return kUntilWoken;
    const CClock& clock = SystemClock();
    const TimePoint deadline = *m_frameBegunAt + m_frameDeadline;
    return clock.Now() >= deadline ? Duration::zero() : std::max(clock.BlockingTime(deadline), Duration(1));
}

// Returns whether there was a message.
bool CNetSocketThread::FilterBuffered(const MessageFilter& filter) {
    bool found = false;
    while (std::optional<CNetMessage> message = NextBuffered()) {
        if (!filter(*message)) m_held.push_back(std::move(*message));
        found = true;
    }
    return found;
}

void CNetSocketThread::FillAndFilter(const MessageFilter& filter) {
    if (FilterBuffered(filter)) return;
    const std::uint64_t before = m_socket.BytesReceived();
    m_socket.Fill();
    FilterBuffered(filter);
    if (!m_held.empty()) m_heldBytes += m_socket.BytesReceived() - before;
}

bool CNetSocketThread::MayReadMore() const {
    return m_heldBytes <= m_maxHeldBytes;
}

// Returns whether the socket has bytes or an end to read.
bool CNetSocketThread::Poll(Duration timeout, bool read) {
    const auto events = static_cast<short>((read ? POLLIN : 0) | (m_socket.HasQueuedBytes() ? POLLOUT : 0));
    // A socket that has ended is always ready, and would turn a hook's wait into a busy loop; so would one whose end
    // this thread leaves to a reader beside it.
    const bool watch = IsOpen() && (events != 0 || m_readersBeside == 0);
    pollfd watched[] = {{watch ? m_socket.Descriptor().Get() : -1, events, 0}, {m_wake.Descriptor(), POLLIN, 0}};
    if (poll(watched, std::size(watched), static_cast<int>(timeout.count())) <= 0) return false;

    if (watched[1].revents != 0) m_wake.Clear();
    if ((watched[0].revents & POLLOUT) != 0) m_socket.Flush();
    return (watched[0].revents & ~POLLOUT) != 0;
}

}  // namespace gk::msg
