#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framing/socket/hx_socket.h"
#include "platform/fixed_text.h"

namespace gk::framing {

/// A name that its owner gives to a connection. It never goes on the wire.
struct HxSocket_UserData {
    FixedText<21> text;
};
static_assert(sizeof(HxSocket_UserData) == 21);

enum class SocketNotice {
    Accepted = 0,  ///< A server has a new client.
    Closed = 1,    ///< The connection ended between two packets.
    Broken = 2,    ///< It ended inside a packet, or the packet was too long to take.
    Packet = 4,    ///< `LastPacket` is a new one.
};

class CHxSocketManager;
using SocketEventHandler = std::function<void(SocketNotice, CHxSocketManager&)>;

/// One connection, which delivers the packets it receives whole and in order.
///
/// It never reads beyond the packet that it delivers next. So nothing waits in here unseen: while there is more to
/// deliver, the descriptor is readable.
class GK_EXPORT CHxSocketManager : public CHxSocket {
public:
    /// Takes over a connected, non-blocking socket.
    explicit CHxSocketManager(CDescriptor socket = {});

    void SetEventHandler(SocketEventHandler handler);

    /// Reads what has arrived, without blocking, and gives the handler at most one notice. True if there was one.
    ///
    /// The end of the connection is noticed once, with the descriptor already closed. The handler may do anything with
    /// the connection: send, disconnect, dispatch again, or destroy it.
    bool Dispatch();

    /// Valid until the next packet is delivered.
    ByteSpan LastPacket() const { return m_lastPacket; }

    /// Closes the connection without a notice.
    void Disconnect();

    /// Gives the connection an empty record, in place of any that it had.
    HxSocket_UserData& CreateUserData() { return m_userData.emplace(); }
    void SetUserData(std::string_view text) { CreateUserData().text = text; }
    const std::optional<HxSocket_UserData>& UserData() const { return m_userData; }

private:
    std::optional<SocketNotice> Receive();
    MutableByteSpan RoomForNextBytes();
    SocketNotice End(SocketNotice notice);

    SocketEventHandler m_handler;
    std::optional<HxSocket_UserData> m_userData;
    Bytes m_lastPacket;

    // The packet on its way in.
    PacketLength m_length = 0;
    Bytes m_body;
    std::size_t m_received = 0;  ///< Counts the bytes of both.
};

/// The calling end of a connection. It can connect again and again, and keeps its handler and its user data.
class GK_EXPORT CHxSocketClient : public CHxSocketManager {
public:
    /// Drops any earlier connection first.
    bool Connect(const std::string& host, std::uint16_t port, Duration timeout = kConnectTimeout);
};

}  // namespace gk::framing
