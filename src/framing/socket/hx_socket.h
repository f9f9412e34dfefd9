#pragma once

#include <chrono>
#include <cstdint>

#include "platform/bytes.h"
#include "platform/descriptor.h"
#include "platform/export.h"

// GKHxSocket carries packets over TCP. On the wire a packet is its length, as 32 little-endian bits, and its bytes.
//
// The library starts no thread and takes no lock. Whoever owns a connection watches its descriptor and calls
// `CHxSocketManager::Dispatch`.

namespace gk::framing {

using PacketLength = std::uint32_t;

/// A longer packet is not sent, and a peer that announces one is dropped.
inline constexpr PacketLength kMaxPacketSize = 16 * 1024 * 1024;

inline constexpr Duration kConnectTimeout = std::chrono::seconds(10);
inline constexpr Duration kSendTimeout = std::chrono::seconds(30);

/// Whether this process can have TCP sockets at all.
GK_EXPORT bool HxSocketInit();

/// The sending half of a connection.
class GK_EXPORT CHxSocket {
public:
    CHxSocket(const CHxSocket&) = delete;
    CHxSocket& operator=(const CHxSocket&) = delete;

    /// -1 without a connection, which poll(2) passes over.
    int Descriptor() const { return m_socket.Get(); }
    bool IsConnected() const { return static_cast<bool>(m_socket); }

    /// Blocks until the system has taken the whole packet. Returns the bytes sent, its length word included, or 0.
    ///
    /// A peer that takes nothing for `timeout` is given up. The descriptor then stays open and turns readable, so the
    /// end is reported once and in the usual way.
    std::uint32_t SendPacket(ByteSpan packet, Duration timeout = kSendTimeout);

protected:
    explicit CHxSocket(CDescriptor socket);
    ~CHxSocket() = default;

    CDescriptor m_socket;
};

}  // namespace gk::framing
