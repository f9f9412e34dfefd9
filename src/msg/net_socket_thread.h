#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "msg/net_peer_socket.h"
#include "msg/net_server.h"
#include "platform/mutex.h"

namespace gk::msg {

/// One accepted connection and the thread that serves it. The thread sleeps in `poll` on the socket and a wake event.
///
/// Another thread that waits for a message from the peer may read the socket beside it, so that the message wakes the
/// waiter itself rather than the connection's thread, which would then have to wake the waiter in turn. Whoever reads
/// holds the read lock; hooks run only on the connection's thread, and never under that lock.
class CNetSocketThread {
public:
    /// Returns whether it has dealt with the message.
    using MessageFilter = std::function<bool(const CNetMessage&)>;

    CNetSocketThread(CDescriptor socket, std::string peerAddress, const CDesKey& key, const NetLimits& limits);

    /// Its present id or, after its end, its last.
    ConnectionId Id() const { return m_id; }
    const std::string& PeerAddress() const { return m_peerAddress; }

    /// False once it has ended or is bound to.
    bool IsOpen() const { return !m_closing && !m_receiveFailed && !m_socket.HasSendFailed(); }

    /// As `CNetServer::SendMessageToUser`.
    bool SendMessage(const CNetMessage& message);

    /// For a hook that waits on the connection's own thread: keeps the socket moving for at most `timeout`, and
    /// returns early when bytes have arrived or after `Wake`. Each new message is shown to the filter; those that it
    /// leaves reach `OnMessage` in their order once the hook has returned, so hooks never nest.
    void Pump(Duration timeout, const MessageFilter& filter);

    /// For any other thread that waits for a message from the peer: reads the socket for at most `timeout`, and
    /// returns early when bytes have arrived or `wake` has been signalled. The connection's thread leaves the socket to
    /// it meanwhile. The filter sees the messages that this thread reads; those that it leaves go to the connection's
    /// thread, which hands them to `OnMessage` in their order.
    void PumpBeside(Duration timeout, const CWakeEvent& wake, const MessageFilter& filter);

    /// Ends the thread's present or next sleep.
    void Wake() const { m_wake.Signal(); }

    /// The limit for the frame that is being read and those after it.
    void SetMaxFrameSize(std::size_t size);

    /// What `Wake` signals, and what `Pump` returns for.
    const CWakeEvent& WakeEvent() const { return m_wake; }

private:
    friend class CNetServer;
    friend class CNetUserManager;

    /// False when the system has no thread to spare.
    bool Start(std::function<void()> body);
    bool HasFinished() const { return m_finished; }
    void Join();

    /// Sleeps until a message is complete. Nothing when the connection cannot go on.
    std::optional<CNetMessage> WaitForMessage();

    /// True for exactly one caller, who then has to remove the connection.
    bool BeginClosing();

    /// Once the connection has ended: drops what it had received, and gives the memory back to the system when that
    /// was much.
    void ReleaseReceived();

    std::optional<CNetMessage> NextBuffered() GK_REQUIRES(m_readMutex);
    bool FilterBuffered(const MessageFilter& filter) GK_REQUIRES(m_readMutex);
    void FillAndFilter(const MessageFilter& filter) GK_REQUIRES(m_readMutex);
    bool MayReadMore() const GK_REQUIRES(m_readMutex);
    bool Poll(Duration timeout, bool read);

    /// How long the connection's thread may sleep before the frame that has begun is overdue.
    Duration UntilFrameDeadline() const GK_REQUIRES(m_readMutex);

    const std::string m_peerAddress;
    const std::size_t m_maxHeldBytes;
    const Duration m_frameDeadline;
    CNetPeerSocket m_socket;
    CWakeEvent m_wake;
    std::atomic<ConnectionId> m_id = 0;
    std::atomic<bool> m_closing = false;
    std::atomic<bool> m_receiveFailed = false;
    std::atomic<int> m_readersBeside = 0;  ///< The threads in `PumpBeside`.
    std::atomic<std::uint64_t> m_pingsAnswered = 0;
    std::atomic<int> m_inHooks = 0;  ///< The host's hooks that run on this connection's thread now.

    /// Guards the receiving side of the socket and the two below.
    mutable CMutex m_readMutex;
    std::deque<CNetMessage> m_held GK_GUARDED_BY(m_readMutex);  ///< What the pumps have left for later.
    /// What has been read since that queue was last empty.
    std::size_t m_heldBytes GK_GUARDED_BY(m_readMutex) = 0;
    /// In real time, while part of a frame has been read.
    std::optional<TimePoint> m_frameBegunAt GK_GUARDED_BY(m_readMutex);

    CMutex m_threadMutex;
    std::jthread m_thread GK_GUARDED_BY(m_threadMutex);
    std::atomic<bool> m_finished = false;
};

}  // namespace gk::msg
