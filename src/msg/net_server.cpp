#include "msg/net_server.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "msg/host_address.h"
#include "msg/net_listening_socket.h"
#include "msg/net_socket_thread.h"
#include "platform/tcp.h"

namespace gk::msg {
namespace {

/// Lower ids belong to logged-in terminals, which are told nothing that is meant for all.
constexpr ConnectionId kFirstBroadcastId = 256;

constexpr Duration kStaleAge = std::chrono::minutes(1);

/// One connection's failure must not take the process with it, nor keep the connection registered.
template <class Work>
void Contain(const CNetSocketThread& connection, Work work) {
    try {
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Connection %u failed: %s\n", connection.Id(), error.what());
    }
}

}  // namespace

CNetServer::CNetServer(const CClock& clock, const CDesKey& key, const NetLimits& limits)
    : m_clock(clock), m_key(key), m_limits(limits) {}

CNetServer::~CNetServer() {
    Stop();
}

bool CNetServer::StartListening(std::uint16_t port) {
    const CLock lock(m_listenerMutex);
    if (m_listener) return false;
    CDescriptor listener = ListenTcp(port);
    if (!listener) return false;
    try {
        m_listener = std::make_unique<CNetListeningSocket>(std::move(listener),
                                                           [this](CDescriptor socket) { Accept(std::move(socket)); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CNetServer::Stop() {
    std::unique_ptr<CNetListeningSocket> listener;
    {
        const CLock lock(m_listenerMutex);
        listener = std::move(m_listener);
    }
    listener.reset();  // First, so that no connection arrives behind those that are removed.
    Remove(m_users.GetUsers(), {NETMSG_SERVER_STOP, NETMSG_SERVER_DROP},
           SystemClock().Now() + m_limits.farewellPatience);
    m_users.JoinAll();
}

std::optional<std::uint16_t> CNetServer::ListeningPort() const {
    const CLock lock(m_listenerMutex);
    if (!m_listener) return std::nullopt;
    return m_listener->Port();
}

bool CNetServer::GetIpAddress(std::string& address, int& port) const {
    std::optional<std::string> found = LastHostAddress();
    if (!found) return false;
    address = std::move(*found);
    const std::optional<std::uint16_t> listening = ListeningPort();
    port = listening ? *listening : -1;
    return true;
}

bool CNetServer::RearmUser(ConnectionId id) {
    const CNetUser user = m_users.GetUser(id);
    if (user) user.thread->Wake();
    return static_cast<bool>(user);
}

bool CNetServer::AdmitUser(ConnectionId id, bool admitted) {
    const CNetUser user = m_users.GetUser(id);
    if (user) user.thread->SetMaxFrameSize(admitted ? m_limits.maxFrameSize : m_limits.maxFrameSizeBeforeLogIn);
    return static_cast<bool>(user);
}

// The peer sees the end only once the connection's thread has closed it, when its id is free again.
bool CNetServer::IsUserStillThere(ConnectionId id) {
    const CNetUser user = m_users.GetUser(id);
    if (!user) return false;
    user.thread->Pump(Duration::zero(), [](const CNetMessage&) { return false; });
    return user.thread->IsOpen();
}

bool CNetServer::HangUpUser(ConnectionId id) {
    const CNetUser user = m_users.GetUser(id);
    if (user) user.thread->m_socket.ShutdownReceiving();
    return static_cast<bool>(user);
}

bool CNetServer::SendMessageToUser(ConnectionId id, const CNetMessage& message) {
    const CNetUser user = m_users.GetUser(id);
    return user && user.thread->SendMessage(message);
}

bool CNetServer::SendMessageToSomeUsers(std::span<const ConnectionId> ids, const CNetMessage& message) {
    bool allTook = true;
    for (const ConnectionId id : ids) {
        allTook &= SendMessageToUser(id, message);
    }
    return allTook;
}

bool CNetServer::SendMessageToAllUsers(const CNetMessage& message) {
    bool allTook = true;
    for (const CNetUser& user : m_users.GetUsers()) {
        allTook &= user.thread->SendMessage(message);
    }
    return allTook;
}

bool CNetServer::SendMessageToUserAndWait(ConnectionId id, const CNetMessage& message) {
    const CNetUser user = m_users.GetUser(id);
    if (!user || !user.thread->SendMessage(message)) return false;
    user.thread->m_socket.Drain(SendDeadline());
    return true;
}

bool CNetServer::SendMessageToAll(const CNetMessage& message) {
    std::vector<CNetUser> users = m_users.GetUsers();
    std::erase_if(users, [](const CNetUser& user) { return user.id < kFirstBroadcastId; });

    bool allTook = true;
    for (const CNetUser& user : users) {
        allTook &= user.thread->SendMessage(message);
    }
    const TimePoint deadline = SendDeadline();
    for (const CNetUser& user : users) {
        user.thread->m_socket.Drain(deadline);
    }
    return allTook;
}

void CNetServer::PingAllUsers() {
    SendMessageToAllUsers(CNetMessage(NETMSG_SERVER_PING).Add(NetDataType::Long, m_clock.TickCount()));
}

bool CNetServer::IsUserAnswering(ConnectionId id, Duration patience) {
    const CNetUser user = m_users.GetUser(id);
    if (!user) return false;
    const std::uint64_t before = user.thread->m_pingsAnswered;
    if (!user.thread->SendMessage(CNetMessage(NETMSG_SERVER_PING).Add(NetDataType::Long, m_clock.TickCount()))) {
        return false;
    }
    const auto answered = [&] { return user.thread->m_pingsAnswered != before; };
    CUniqueLock lock(m_pingMutex);
    m_pingAnswered.WaitFor(lock, patience, [&] { return answered() || !user.thread->IsOpen(); });
    // A connection whose thread serves its peer, or whose socket a caller reads for a reply, reads no ping answer
    // meanwhile; its peer spoke a moment ago, so unless the ping has reset the connection by then, it is answering.
    const bool busy = user.thread->m_inHooks > 0 || user.thread->m_readersBeside > 0;
    return user.thread->IsOpen() && (answered() || busy);
}

bool CNetServer::DisconnectUser(const NetConnection& connection, NetDisconnectReason reason, DropNotice notice) {
    // Claimed before the notice goes out: a peer that hangs up on it must not end the connection for another reason.
    if (!connection || !connection->BeginClosing()) return false;
    OnClosing(connection->Id());

    const bool told = notice == DropNotice::Omit || connection->m_socket.SendMessage(CNetMessage(NETMSG_SERVER_DROP));
    if (notice == DropNotice::Send) connection->m_socket.Drain(SendDeadline());
    Contain(*connection, [&] { OnDisconnect(connection->Id(), told ? reason : NET_DISCONNECT_SEND_FAILED); });
    Close(*connection);
    return told;
}

bool CNetServer::DisconnectUser(ConnectionId id, NetDisconnectReason reason, DropNotice notice) {
    return DisconnectUser(m_users.GetUser(id).thread, reason, notice);
}

bool CNetServer::DisconnectUserWithNotice(ConnectionId id, DropNotice notice) {
    return DisconnectUser(id, NET_DISCONNECT_BY_SERVER, notice);
}

void CNetServer::DisconnectAll() {
    Remove(m_users.GetUsers(), {NETMSG_SERVER_DROP}, SendDeadline());
}

void CNetServer::PurgeStaleConnections(bool closing) {
    std::vector<CNetUser> users = m_users.GetUsers();
    std::erase_if(users, [&](const CNetUser& user) {
        return user.id < kFirstTemporaryId || (!closing && m_clock.Now() - user.connectedAt <= kStaleAge);
    });
    Remove(users, {}, SendDeadline());
}

bool CNetServer::PurgeConnection(const CNetUser& user) {
    if (!user || !user.thread->IsOpen()) return false;
    Remove({&user, 1}, {}, SendDeadline());
    return true;
}

void CNetServer::OnPing(ConnectionId, Duration) {}

void CNetServer::OnClosing(ConnectionId) {}

void CNetServer::Accept(CDescriptor socket) {
    m_users.JoinFinished();
    const std::size_t running = m_users.GetNbRunning();
    if (running >= m_limits.maxRunningConnections) return;
    std::string address = PeerAddress(socket);
    if (running + m_limits.runningKeptForFavoured >= m_limits.maxRunningConnections && !IsFavouredPeer(address)) {
        return;
    }
    if (!OnIsConnectionAccepted(address)) return;

    const auto connection = std::make_shared<CNetSocketThread>(std::move(socket), std::move(address), m_key, m_limits);
    if (!m_users.AddUser(connection, m_clock.Now())) return;
    if (!connection->Start([this, connection] { Serve(connection); })) Close(*connection);
}

void CNetServer::Serve(const NetConnection& connection) {
    Contain(*connection, [&] {
        m_users.SetCurrentConnection(connection);
        if (!connection->m_closing)
            InHook(*connection, [&] { OnConnect(connection->Id(), connection->PeerAddress()); });
        while (std::optional<CNetMessage> message = connection->WaitForMessage()) {
            Process(connection, *message);
        }
    });
    const bool sendFailed = connection->m_socket.HasSendFailed();
    DisconnectUser(connection, sendFailed ? NET_DISCONNECT_SEND_FAILED : NET_DISCONNECT_RECEIVE_FAILED,
                   DropNotice::Omit);
    connection->ReleaseReceived();
    m_users.SetCurrentConnection(nullptr);

    // A thread cannot join itself, so each clears away those that went before it.
    m_users.JoinFinished();
}

void CNetServer::Process(const NetConnection& connection, CNetMessage& message) {
    switch (message.GetId()) {
        case NETMSG_CLIENT_CLOSE: DisconnectUser(connection, NET_DISCONNECT_BY_CLIENT, DropNotice::Omit); break;
        case NETMSG_CLIENT_PING: connection->SendMessage(message); break;
        case NETMSG_SERVER_PING: {
            std::uint32_t sentAt = 0;
            message.GetAt(0, sentAt);
            OnPing(connection->Id(), Duration(m_clock.TickCount() - sentAt));
            NotePingAnswer(*connection);
            break;
        }
        default: InHook(*connection, [&] { OnMessage(connection->Id(), message); });
    }
}

void CNetServer::Remove(std::span<const CNetUser> users, std::initializer_list<std::uint32_t> notices,
                        TimePoint deadline) {
    std::vector<NetConnection> claimed;
    for (const CNetUser& user : users) {
        if (!user.thread->BeginClosing()) continue;
        claimed.push_back(user.thread);
        OnClosing(user.thread->Id());
        if (user.thread->Id() < kFirstBroadcastId) continue;
        for (const std::uint32_t notice : notices) {
            user.thread->m_socket.SendMessage(CNetMessage(notice));
        }
    }

    // One deadline for all, however many peers have stopped reading.
    for (const NetConnection& connection : claimed) {
        if (notices.size() != 0 && connection->Id() >= kFirstBroadcastId) connection->m_socket.Drain(deadline);
        Close(*connection);
    }
}

// The id is free before the peer sees the end, so a peer that comes straight back never meets its old self.
void CNetServer::Close(CNetSocketThread& connection) {
    m_users.RemoveUser(connection);
    connection.m_socket.Shutdown();
    WakePingWaiters();
}

template <class Hook>
void CNetServer::InHook(CNetSocketThread& connection, const Hook& hook) {
    ++connection.m_inHooks;
    try {
        hook();
    } catch (...) {
        --connection.m_inHooks;
        throw;
    }
    --connection.m_inHooks;
}

void CNetServer::NotePingAnswer(CNetSocketThread& connection) {
    ++connection.m_pingsAnswered;
    WakePingWaiters();
}

// Under the lock, so that a waiter cannot miss the change between its look and its sleep.
void CNetServer::WakePingWaiters() {
    const CLock lock(m_pingMutex);
    m_pingAnswered.NotifyAll();
}

TimePoint CNetServer::SendDeadline() const {
    return SystemClock().Now() + m_limits.sendPatience;
}

}  // namespace gk::msg
