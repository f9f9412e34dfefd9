#include "testkit/peer/scripted_peer.h"

#include <stdexcept>
#include <utility>

namespace gk::testkit {

using msg::CNetMessage;
using msg::CNetServer;
using msg::ConnectionId;

CPeerScript& CPeerScript::Reply(CNetMessage reply) {
    return PushWith([untagged = std::move(reply)](const CNetMessage& request) {
        return CNetMessage(untagged).AddNumber(request.Tag());
    });
}

CPeerScript& CPeerScript::Push(CNetMessage message) {
    return PushWith([push = std::move(message)](const CNetMessage&) { return push; });
}

CPeerScript& CPeerScript::PushWith(std::function<CNetMessage(const CNetMessage&)> make) {
    m_steps.emplace_back([build = std::move(make)](CNetServer& server, ConnectionId id, const CNetMessage& request) {
        server.SendMessageToUserAndWait(id, build(request));
    });
    return *this;
}

CPeerScript& CPeerScript::Do(std::function<void(const CNetMessage&)> action) {
    m_steps.emplace_back(
        [act = std::move(action)](CNetServer&, ConnectionId, const CNetMessage& request) { act(request); });
    return *this;
}

CPeerScript& CPeerScript::Drop(msg::DropNotice notice) {
    m_steps.emplace_back([notice](CNetServer& server, ConnectionId id, const CNetMessage&) {
        server.DisconnectUserWithNotice(id, notice);
    });
    return *this;
}

CScriptedPeer::CScriptedPeer(std::uint16_t port, const msg::CDesKey& key) : CNetServer(SystemClock(), key) {
    if (!StartListening(port)) throw std::runtime_error("The scripted peer cannot listen");
    m_port = ListeningPort().value_or(0);
}

void CScriptedPeer::Expect(std::uint32_t requestId, CPeerScript script) {
    const CLock lock(m_mutex);
    m_expected.emplace(requestId, std::move(script));
}

void CScriptedPeer::Always(std::uint32_t requestId, CPeerScript script) {
    const CLock lock(m_mutex);
    m_standing[requestId] = std::move(script);
}

bool CScriptedPeer::IsDone() const {
    const CLock lock(m_mutex);
    return m_expected.empty();
}

void CScriptedPeer::Drop(msg::DropNotice notice) {
    for (const msg::CNetUser& user : Users().GetUsers()) {
        DisconnectUser(user.thread, msg::NET_DISCONNECT_BY_SERVER, notice);
    }
}

std::vector<CNetMessage> CScriptedPeer::Received() const {
    const CLock lock(m_mutex);
    return m_received;
}

std::vector<CNetMessage> CScriptedPeer::Received(std::uint32_t requestId) const {
    std::vector<CNetMessage> requests = Received();
    std::erase_if(requests, [&](const CNetMessage& request) { return request.GetId() != requestId; });
    return requests;
}

std::vector<msg::NetDisconnectReason> CScriptedPeer::Disconnections() const {
    const CLock lock(m_mutex);
    return m_disconnections;
}

int CScriptedPeer::PingsAnswered() const {
    const CLock lock(m_mutex);
    return m_pingsAnswered;
}

void CScriptedPeer::OnMessage(ConnectionId id, CNetMessage& message) {
    const CPeerScript script = TakeScript(message);
    for (const CPeerScript::Step& step : script.m_steps) {
        step(*this, id, message);
    }
}

void CScriptedPeer::OnDisconnect(ConnectionId, msg::NetDisconnectReason reason) {
    const CLock lock(m_mutex);
    m_disconnections.push_back(reason);
}

void CScriptedPeer::OnPing(ConnectionId, Duration) {
    const CLock lock(m_mutex);
    ++m_pingsAnswered;
}

CPeerScript CScriptedPeer::TakeScript(const CNetMessage& request) {
    const CLock lock(m_mutex);
    m_received.push_back(request);
    if (m_expected.contains(request.GetId())) {
        return std::move(m_expected.extract(m_expected.lower_bound(request.GetId())).mapped());
    }
    const auto standing = m_standing.find(request.GetId());
    return standing != m_standing.end() ? standing->second : CPeerScript();
}

}  // namespace gk::testkit
