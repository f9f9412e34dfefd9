#include "testkit/base/reserved_port.h"

#include <sys/socket.h>

#include "platform/tcp.h"

namespace gk::testkit {

// A socket that is bound but does not listen holds the port, yet lets a listener with SO_REUSEADDR share it.
CReservedPort::CReservedPort() : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const int enable = 1;
    const sockaddr_in anyPort{.sin_family = AF_INET};
    if (setsockopt(m_socket.Get(), SOL_SOCKET, SO_REUSEADDR, &enable, sizeof enable) != 0 ||
        bind(m_socket.Get(), reinterpret_cast<const sockaddr*>(&anyPort), sizeof anyPort) != 0) {
        ThrowSystemError("Cannot reserve a port");
    }
}

std::uint16_t CReservedPort::Number() const {
    return LocalPort(m_socket);
}

}  // namespace gk::testkit
