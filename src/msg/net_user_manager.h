#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "msg/net_codec.h"
#include "platform/clock.h"
#include "platform/mutex.h"

namespace gk::msg {

class CNetSocketThread;

/// The number under which a server knows a connection. It is used again once the connection has gone.
using ConnectionId = std::uint32_t;

/// A new connection gets the lowest free id of this range, and keeps it until its server gives it another.
inline constexpr ConnectionId kFirstTemporaryId = 1000;
inline constexpr ConnectionId kLastTemporaryId = 9999;

/// A connection itself, as opposed to its id: it never comes to mean another one, and stays valid after its end.
using NetConnection = std::shared_ptr<CNetSocketThread>;

/// An entry of the registry.
struct CNetUser {
    ConnectionId id = 0;
    TimePoint connectedAt;
    NetConnection thread;
    std::uintptr_t userData = 0;

    explicit operator bool() const { return thread != nullptr; }
};

/// The connections of one server, in the order of their arrival.
///
/// Any thread may call it. Its lock is held for look-ups only, never during a wait or a hook.
class CNetUserManager {
public:
    /// Registers a connection and gives it the current send mode. Nothing when every temporary id is taken.
    std::optional<ConnectionId> AddUser(const NetConnection& connection, TimePoint now);

    /// Returns whether the connection was registered.
    bool RemoveUser(const CNetSocketThread& connection);

    /// The caller makes sure that the new id is free. False when no connection has the old one.
    bool ChangeUserId(ConnectionId oldId, ConnectionId newId);

    std::size_t GetNbUsers() const;

    /// How many connections have a thread that has not been joined, from their addition on, also of connections that
    /// have been removed already.
    std::size_t GetNbRunning() const;
    std::vector<CNetUser> GetUsers() const;

    /// An empty entry when no connection has the id. On a connection's own thread its id means that connection or
    /// none, so a hook that outlasts its connection never reaches a successor.
    CNetUser GetUser(ConnectionId id) const;

    /// The connection whose thread is calling, even after its end; null on any other thread.
    NetConnection CurrentConnection() const;

    bool IsUserConnected(ConnectionId id) const { return static_cast<bool>(GetUser(id)); }
    std::optional<std::string> GetUserAddress(ConnectionId id) const;

    /// One word for the derived server. It is 0 until set, and for an id that is not registered.
    void SetUserData(ConnectionId id, std::uintptr_t data);
    std::uintptr_t GetUserData(ConnectionId id) const { return GetUser(id).userData; }

    /// The send mode of every present and later connection. At first it is plain.
    void SetMode(NetMode mode);
    bool SetUserMode(ConnectionId id, NetMode mode);

    /// A connection's thread names its connection when it starts, and null before it ends.
    void SetCurrentConnection(const NetConnection& connection);

    /// Joins the threads that have run to their end.
    void JoinFinished();

    /// Joins every thread, unless the caller is one of them. All connections must have been closed.
    void JoinAll();

private:
    std::size_t IndexOf(ConnectionId id) const GK_REQUIRES(m_mutex);
    NetConnection FindCurrent() const GK_REQUIRES(m_mutex);
    void Join(bool (*selected)(const CNetSocketThread&)) GK_EXCLUDES(m_mutex);

    mutable CMutex m_mutex;
    std::vector<CNetUser> m_users GK_GUARDED_BY(m_mutex);
    /// Every connection whose thread has not been joined.
    std::vector<NetConnection> m_threads GK_GUARDED_BY(m_mutex);
    std::unordered_map<std::thread::id, NetConnection> m_running GK_GUARDED_BY(m_mutex);
    NetMode m_mode GK_GUARDED_BY(m_mutex) = NET_MODE_PLAIN;
};

}  // namespace gk::msg
