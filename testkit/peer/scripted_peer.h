#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "msg/net_server.h"
#include "platform/mutex.h"
#include "testkit/peer/message_client.h"

namespace gk::testkit {

/// What a scripted peer does about one request: its steps in order. Without any it stays silent.
class CPeerScript {
public:
    /// Sends the message with the request's tag appended.
    CPeerScript& Reply(msg::CNetMessage reply);

    /// Sends the message as it is.
    CPeerScript& Push(msg::CNetMessage message);

    /// Sends what `make` builds from the request, as it is.
    CPeerScript& PushWith(std::function<msg::CNetMessage(const msg::CNetMessage& request)> make);

    /// Runs on the connection's thread: to move a clock, say, or to look at the request.
    CPeerScript& Do(std::function<void(const msg::CNetMessage& request)> action);

    /// Closes the connection.
    CPeerScript& Drop(msg::DropNotice notice = msg::DropNotice::Omit);

private:
    friend class CScriptedPeer;
    using Step = std::function<void(msg::CNetServer&, msg::ConnectionId, const msg::CNetMessage& request)>;

    std::vector<Step> m_steps;
};

/// A server that does what a test tells it, for the faults that the real one never shows.
///
///     CScriptedPeer peer;
///     peer.Expect(requestId);  // Silent, so that the client sends again.
///     peer.Expect(requestId, CPeerScript().Push(busyNotice).Reply(CNetMessage(replyId).AddNumber(kOk)));
///
/// A request uses up the oldest expectation for its id. Without one it gets the standing script, or else silence.
/// Any thread may call any member.
class CScriptedPeer final : private msg::CNetServer {
public:
    /// Listens at once, by default on a free port. Throws `std::runtime_error` when it cannot.
    explicit CScriptedPeer(std::uint16_t port = 0, const msg::CDesKey& key = DefaultLinkKey());
    ~CScriptedPeer() override { Stop(); }

    std::uint16_t Port() const { return m_port; }

    void Expect(std::uint32_t requestId, CPeerScript script = {});
    void Always(std::uint32_t requestId, CPeerScript script);

    /// Whether every expectation has been used up.
    bool IsDone() const;

    /// Sends to every client.
    bool Push(const msg::CNetMessage& message) { return SendMessageToAllUsers(message); }

    /// Closes every connection, and goes on listening.
    void Drop(msg::DropNotice notice = msg::DropNotice::Omit);

    /// Every request so far, with its tag; or those with one id.
    std::vector<msg::CNetMessage> Received() const;
    std::vector<msg::CNetMessage> Received(std::uint32_t requestId) const;

    /// Why each connection so far has ended.
    std::vector<msg::NetDisconnectReason> Disconnections() const;

    int PingsAnswered() const;

    using CNetServer::GetNbUsers;
    using CNetServer::PingAllUsers;
    using CNetServer::SetMode;
    using CNetServer::Stop;

private:
    bool OnIsConnectionAccepted(const std::string&) override { return true; }
    void OnConnect(msg::ConnectionId, const std::string&) override {}
    void OnMessage(msg::ConnectionId id, msg::CNetMessage& message) override;
    void OnDisconnect(msg::ConnectionId id, msg::NetDisconnectReason reason) override;
    void OnPing(msg::ConnectionId id, Duration elapsed) override;

    CPeerScript TakeScript(const msg::CNetMessage& request);

    std::uint16_t m_port = 0;
    mutable CMutex m_mutex;
    /// Equal keys keep their order.
    std::multimap<std::uint32_t, CPeerScript> m_expected GK_GUARDED_BY(m_mutex);
    std::map<std::uint32_t, CPeerScript> m_standing GK_GUARDED_BY(m_mutex);
    std::vector<msg::CNetMessage> m_received GK_GUARDED_BY(m_mutex);
    std::vector<msg::NetDisconnectReason> m_disconnections GK_GUARDED_BY(m_mutex);
    int m_pingsAnswered GK_GUARDED_BY(m_mutex) = 0;
};

}  // namespace gk::testkit
