#include "framing/socket/hx_socket_server.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <poll.h>

#include "platform/tcp.h"

namespace gk::framing {

CHxSocketServer::CHxSocketServer(SocketEventHandler handler) : m_handler(std::move(handler)) {}

bool CHxSocketServer::Listen(std::uint16_t port) {
    m_listener = ListenTcp(port);
    return static_cast<bool>(m_listener);
}

std::uint16_t CHxSocketServer::Port() const {
    return LocalPort(m_listener);
}

void CHxSocketServer::Poll(Duration timeout) {
    std::vector<pollfd> watched;
    for (const auto& client : m_clients)
        watched.push_back({client->Descriptor(), POLLIN, 0});
    watched.push_back({m_listener.Get(), POLLIN, 0});

    const auto milliseconds = std::clamp<Duration::rep>(timeout.count(), 0, std::numeric_limits<int>::max());
    if (poll(watched.data(), watched.size(), static_cast<int>(milliseconds)) > 0) {
        for (std::size_t i = 0; i < m_clients.size(); ++i)
            if (watched[i].revents != 0) m_clients[i]->Dispatch();
        if (watched.back().revents != 0) Accept();
    }
    std::erase_if(m_clients, [](const auto& client) { return !client->IsConnected(); });
}

std::vector<CHxSocketManager*> CHxSocketServer::Clients() const {
    std::vector<CHxSocketManager*> connected;
    for (const auto& client : m_clients)
        if (client->IsConnected()) connected.push_back(client.get());
    return connected;
}

void CHxSocketServer::Accept() {
    CDescriptor socket = AcceptTcp(m_listener);
    if (!socket) return;
    CHxSocketManager& client = *m_clients.emplace_back(std::make_unique<CHxSocketManager>(std::move(socket)));
    client.SetEventHandler(m_handler);
    if (m_handler) m_handler(SocketNotice::Accepted, client);
}

}  // namespace gk::framing
