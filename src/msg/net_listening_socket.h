#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <thread>

#include "platform/descriptor.h"

namespace gk::msg {

/// Accepts connections on a thread of its own for as long as it lives.
class CNetListeningSocket {
public:
    /// Runs on that thread. If it throws, only that connection is lost.
    using Handler = std::function<void(CDescriptor connection)>;

    CNetListeningSocket(CDescriptor listener, Handler onAccept);

    std::uint16_t Port() const;

private:
    void Run(const std::stop_token& stop) const;

    const CDescriptor m_listener;
    const Handler m_onAccept;
    const CWakeEvent m_stopped;
    std::jthread m_thread;
};

}  // namespace gk::msg
