#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <netinet/in.h>

#include "platform/bytes.h"
#include "platform/descriptor.h"

// TCP over IPv4. Every socket made here is non-blocking and sends without delay. A function that fails returns an
// empty descriptor and leaves the cause in `errno`.

namespace gk::inline platform {

/// The first IPv4 address of a host name or dotted address.
std::optional<sockaddr_in> ResolveHost(const std::string& host);

/// Whether the host name or dotted address leads to this machine.
bool IsOwnAddress(const std::string& host);

/// Listens on every interface. Port 0 takes a free one.
CDescriptor ListenTcp(std::uint16_t port);

/// Why `ListenTcp` fails on the port at this moment, as an errno value; 0 if it would succeed.
int ListenError(std::uint16_t port);

/// The next waiting connection.
CDescriptor AcceptTcp(const CDescriptor& listener);

/// The connection ends about a minute after the other machine has fallen silent, even when nothing is being sent.
CDescriptor ConnectTcp(const std::string& host, std::uint16_t port, Duration timeout);

std::uint16_t LocalPort(const CDescriptor& socket);

/// The dotted address of the other end; empty when there is none.
std::string PeerAddress(const CDescriptor& socket);

/// How many bytes the socket took, perhaps none; nothing when the connection has ended.
std::optional<std::size_t> SendSome(const CDescriptor& socket, ByteSpan bytes);

/// False when the connection has ended, or takes no byte for `timeout`.
bool SendAll(const CDescriptor& socket, ByteSpan bytes, Duration timeout);

/// How many bytes had arrived, perhaps none; nothing when the connection has ended.
std::optional<std::size_t> ReceiveSome(const CDescriptor& socket, MutableByteSpan buffer);

}  // namespace gk::inline platform
