#pragma once

#include <cstdint>
#include <string>

#include "platform/bytes.h"
#include "platform/clock.h"

namespace gk::inline platform {

struct EchoRequest {
    std::uint16_t identifier = 0;  ///< The kernel puts in its own for a user who may not open raw sockets.
    std::uint16_t sequence = 0;
    Bytes data;
};

enum class EchoOutcome {
    Answered,
    NoAnswer,
    UnknownHost,
    NotPermitted,  ///< This user may not send echo requests, so nothing is known about the host.
};

struct EchoResult {
    EchoOutcome outcome;
    Duration roundTrip{};
};

/// The ICMP packet of the request. Identifier and sequence are written low byte first; a host only echoes them.
Bytes BuildEchoPacket(const EchoRequest& request);

/// Sends one echo request and waits for the reply to it, until the time-out or a stop request.
EchoResult SendEcho(const std::string& host, const EchoRequest& request, Duration timeout,
                    const std::stop_token& stop = {});

}  // namespace gk::inline platform
