#pragma once

#include <memory>
#include <vector>

#include "framing/socket/hx_socket_manager.h"

namespace gk::framing {

/// Accepts connections and owns them.
class GK_EXPORT CHxSocketServer {
public:
    /// The handler gets the notices of every client. It may send to any of them and disconnect them, but must neither
    /// call `Poll` nor destroy the server.
    explicit CHxSocketServer(SocketEventHandler handler);

    /// Listens on every interface. Port 0 takes a free one.
    bool Listen(std::uint16_t port);
    std::uint16_t Port() const;

    /// Waits at most `timeout` for something to happen. Then it accepts a caller and gives each client one turn to
    /// dispatch, so that none can starve the others. A client whose connection has ended is destroyed here.
    void Poll(Duration timeout);

    /// The connected clients, oldest first.
    std::vector<CHxSocketManager*> Clients() const;

private:
    void Accept();

    SocketEventHandler m_handler;
    CDescriptor m_listener;
    std::vector<std::unique_ptr<CHxSocketManager>> m_clients;
};

}  // namespace gk::framing
