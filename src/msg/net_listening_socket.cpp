#include "msg/net_listening_socket.h"

#include <cerrno>
#include <utility>

#include <poll.h>

#include "platform/contain.h"
#include "platform/tcp.h"

namespace gk::msg {
namespace {

/// A listener stays readable while the process is out of descriptors.
constexpr Duration kPauseAfterFailure(50);

}  // namespace

CNetListeningSocket::CNetListeningSocket(CDescriptor listener, Handler onAccept)
    : m_listener(std::move(listener)),
      m_onAccept(std::move(onAccept)),
      m_thread([this](const std::stop_token& stop) { Run(stop); }) {}

std::uint16_t CNetListeningSocket::Port() const {
    return LocalPort(m_listener);
}

void CNetListeningSocket::Run(const std::stop_token& stop) const {
    const std::stop_callback wake(stop, [this] { m_stopped.Signal(); });
    while (!stop.stop_requested()) {
        if (CDescriptor connection = AcceptTcp(m_listener)) {
            Contain("Accepting a connection", [&] { m_onAccept(std::move(connection)); });
        } else if (errno == EAGAIN) {
            pollfd watched[] = {{m_listener.Get(), POLLIN, 0}, {m_stopped.Descriptor(), POLLIN, 0}};
            poll(watched, std::size(watched), -1);
        } else {
            SystemClock().Sleep(kPauseAfterFailure, stop);
        }
    }
}

}  // namespace gk::msg
