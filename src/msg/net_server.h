#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "msg/net_codec.h"
#include "msg/net_message.h"
#include "msg/net_user_manager.h"
#include "platform/clock.h"
#include "platform/descriptor.h"
#include "platform/mutex.h"

namespace gk::msg {

class CNetListeningSocket;

enum NetDisconnectReason {
    NET_DISCONNECT_BY_SERVER = 0,
    NET_DISCONNECT_BY_CLIENT = 1,       ///< The peer said `NETMSG_CLIENT_CLOSE`.
    NET_DISCONNECT_SEND_FAILED = 2,     ///< Also when the peer has stopped reading.
    NET_DISCONNECT_RECEIVE_FAILED = 3,  ///< Also at the end of the stream and for a frame above the size limit.
};

/// Whether a peer is told `NETMSG_SERVER_DROP` before it is dropped.
enum class DropNotice { Omit, Send };

struct NetLimits {
    /// The largest frame of a peer that the server has admitted, as it does once the peer has logged in.
    std::size_t maxFrameSize = kDefaultMaxFrameSize;

    /// The largest frame of a peer that has not been admitted. A larger one ends the connection as soon as its length
    /// is known.
    std::size_t maxFrameSizeBeforeLogIn = kDefaultMaxFrameSize;

    /// The most connections whose threads may be at work at once, counting those that have been closed but whose
    /// hooks still run. A newcomer beyond it is closed at once, so that a flood of connections that the host is slow to
    /// finish cannot take every thread of the machine.
    std::size_t maxRunningConnections = std::numeric_limits<std::size_t>::max();

    /// Of those, how many only peers that the server favours may take, so that a flood from elsewhere, whose evicted
    /// connections are still ending, does not close them before the server has weighed them.
    std::size_t runningKeptForFavoured = 0;

    /// How long, in real time, a peer may take over a frame once its first bytes have come. A peer that stops in the
    /// middle of one is dropped then.
    Duration frameDeadline = std::chrono::seconds(30);

    /// A send fails when more bytes than this are still waiting for the peer to read them.
    std::size_t maxQueuedBytes = 16 * 1024 * 1024;

    /// How long, in real time, a sender waits for the socket to take its message.
    Duration sendPatience = std::chrono::seconds(10);

    /// How long, in real time, a stop gives all peers together to take their last messages. A peer that has stopped
    /// reading must not hold the end of the program.
    Duration farewellPatience = std::chrono::seconds(1);
};

/// A TCP server that gives every connection a thread and hands its messages to the hooks of a derived class.
///
/// Any thread may call the operations, also from inside a hook. Sending never blocks and never runs a hook, so it is
/// safe under the caller's own locks: a message goes straight to the socket, what does not fit is queued for the
/// connection's thread, and messages leave whole and in order. A failed send ends the connection on its own thread,
/// once the hook that may be running there has returned. A send to an id that is not registered only fails.
///
/// A derived class must call `Stop` first in its destructor, so that no hook runs while it is taken apart.
class CNetServer {
public:
    /// The clock must outlive the connections.
    CNetServer(const CClock& clock, const CDesKey& key, const NetLimits& limits = {});
    virtual ~CNetServer();

    /// Listens on every interface; port 0 takes a free one. False when that fails or the server is listening already.
    bool StartListening(std::uint16_t port);

    /// Stops listening, says `NETMSG_SERVER_STOP` and does what `DisconnectAll` does, within the farewell patience. On
    /// return no hook is running on a connection's thread, unless the caller is one. The server can listen again.
    void Stop();

    /// Nothing while the server is not listening.
    std::optional<std::uint16_t> ListeningPort() const;

    /// The last address of this machine's host name, and the listening port or -1. False when the name has none.
    bool GetIpAddress(std::string& address, int& port) const;

    CNetUserManager& Users() { return m_users; }
    std::size_t GetNbUsers() const { return m_users.GetNbUsers(); }
    bool IsUserConnected(ConnectionId id) const { return m_users.IsUserConnected(id); }
    std::optional<std::string> GetUserAddress(ConnectionId id) const { return m_users.GetUserAddress(id); }

    /// The mode in which this server sends. It reads every mode.
    void SetMode(NetMode mode) { m_users.SetMode(mode); }
    bool SetUserMode(ConnectionId id, NetMode mode) { return m_users.SetUserMode(id, mode); }

    /// Makes the connection's thread look at its socket afresh.
    bool RearmUser(ConnectionId id);

    /// Lifts the connection's frame limit from the one before log-in to the largest, or with `admitted` false sets it
    /// back. False when there is no such connection.
    bool AdmitUser(ConnectionId id, bool admitted = true);

    /// For a hook that waits on the connection's own thread: reads what the peer has sent meanwhile, which reaches
    /// `OnMessage` after the hook, and says whether the connection is still open.
    bool IsUserStillThere(ConnectionId id);

    /// Ends the connection on its own thread, as if the peer had hung up: no hook runs on the caller's, and one that
    /// runs on the connection's finishes first. For a thread that must not meet the connection's hooks.
    bool HangUpUser(ConnectionId id);

    /// Each returns whether every connection that it addresses took the message.
    bool SendMessageToUser(ConnectionId id, const CNetMessage& message);
    bool SendMessageToSomeUsers(std::span<const ConnectionId> ids, const CNetMessage& message);
    bool SendMessageToAllUsers(const CNetMessage& message);

    /// These two then wait until the message has been written, at most for the send patience. `SendMessageToAll`
    /// leaves out the ids below 256, which are those of logged-in terminals.
    bool SendMessageToUserAndWait(ConnectionId id, const CNetMessage& message);
    bool SendMessageToAll(const CNetMessage& message);

    /// Each answer reaches `OnPing`.
    void PingAllUsers();

    /// Pings the peer and waits, in real time, for its answer. False when none comes within the patience or the
    /// connection ends first, as it does for a peer that has gone without a word: a ping makes its machine reset the
    /// connection. True too when, at the end of the patience, the connection's thread is in one of the host's hooks or
    /// a caller reads its socket for a reply, as neither reads the answer then. Not for the connection's own thread.
    bool IsUserAnswering(ConnectionId id, Duration patience);

    /// Calls `OnDisconnect` on this thread and closes the connection. False, and no hook, when there is no such
    /// connection or it is ending already. A notice that cannot be sent makes it a failed send, and false too.
    bool DisconnectUser(const NetConnection& connection, NetDisconnectReason reason, DropNotice notice);
    bool DisconnectUser(ConnectionId id, NetDisconnectReason reason, DropNotice notice);
    bool DisconnectUserWithNotice(ConnectionId id, DropNotice notice);

    /// Closes every connection without `OnDisconnect`. Those with an id of 256 or more are told `NETMSG_SERVER_DROP`.
    void DisconnectAll();

    /// Closes, without notice or `OnDisconnect`, the connections that still have their temporary id after a minute;
    /// when the server is `closing`, however young they are.
    void PurgeStaleConnections(bool closing);

    /// Closes one connection as the purge does. False when it is ending already.
    bool PurgeConnection(const CNetUser& user);

protected:
    /// On the listening thread, one connection at a time. An accepted one is registered before the next is asked for.
    virtual bool OnIsConnectionAccepted(const std::string& peerAddress) = 0;

    /// On the listening thread: whether a newcomer from the address may take the running connections that are kept
    /// for favoured peers.
    virtual bool IsFavouredPeer(const std::string& /*peerAddress*/) { return false; }

    /// On the connection's thread, before its first message.
    virtual void OnConnect(ConnectionId id, const std::string& peerAddress) = 0;

    /// On the connection's thread, one message after another, for all but the pings and `NETMSG_CLIENT_CLOSE`. An
    /// exception from a hook on that thread ends the connection as a failed read.
    virtual void OnMessage(ConnectionId id, CNetMessage& message) = 0;

    /// At most once for a connection, while it is still registered. It runs on the thread that calls `DisconnectUser`,
    /// and otherwise on the connection's own, where it overlaps no other hook of that connection.
    virtual void OnDisconnect(ConnectionId id, NetDisconnectReason reason) = 0;

    /// On the connection's thread, when it has answered a ping.
    virtual void OnPing(ConnectionId id, Duration elapsed);

    /// At every end of a connection, also one without `OnDisconnect`, and before that hook. The connection takes no
    /// more messages by then: this is the moment to wake whoever waits for it.
    virtual void OnClosing(ConnectionId id);

private:
    void Accept(CDescriptor socket);
    void Serve(const NetConnection& connection);
    void Process(const NetConnection& connection, CNetMessage& message);
    void Remove(std::span<const CNetUser> users, std::initializer_list<std::uint32_t> notices, TimePoint deadline);
    void Close(CNetSocketThread& connection);
    /// Runs one of the host's hooks on the connection's thread, which reads nothing from its socket meanwhile.
    template <class Hook>
    static void InHook(CNetSocketThread& connection, const Hook& hook);
    void NotePingAnswer(CNetSocketThread& connection);
    void WakePingWaiters();
    TimePoint SendDeadline() const;

    const CClock& m_clock;
    const CDesKey m_key;
    const NetLimits m_limits;
    CNetUserManager m_users;

    mutable CMutex m_listenerMutex;
    std::unique_ptr<CNetListeningSocket> m_listener GK_GUARDED_BY(m_listenerMutex);

    /// Wakes whoever waits for a ping's answer: at each answer and at each end of a connection.
    CMutex m_pingMutex;
    CConditionVariable m_pingAnswered;
};

}  // namespace gk::msg
