#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>

#include "msg/net_socket.h"
#include "testkit/base/wait.h"

namespace gk::msg {

/// Shows a message in a failed expectation.
std::ostream& operator<<(std::ostream& stream, const CNetMessage& message);

}  // namespace gk::msg

namespace gk::testkit {

/// The link key of a home that sets none.
const msg::CDesKey& DefaultLinkKey();

/// A connection to a port of this machine from another of its loopback addresses, such as "127.0.0.2", which the
/// server takes for another machine. Throws `std::system_error` when that fails.
CDescriptor ConnectFrom(const char* localAddress, std::uint16_t port);

/// A plain blocking end of a message link, for a test that speaks to either port by hand. It sends and answers
/// nothing by itself. For one thread.
class CMessageClient {
public:
    /// Connects to this machine. Throws `std::system_error` when nobody listens there.
    explicit CMessageClient(std::uint16_t port, const msg::CDesKey& key = DefaultLinkKey());
    explicit CMessageClient(CDescriptor socket, const msg::CDesKey& key = DefaultLinkKey());

    /// Plain at first.
    void SetMode(msg::NetMode mode) { m_mode = mode; }

    bool Send(const msg::CNetMessage& message);
    bool SendRaw(ByteSpan bytes);

    /// The oldest message not yet taken. Nothing when the connection ends or the patience runs out first.
    std::optional<msg::CNetMessage> Receive(Duration patience = kPatience);

    /// The oldest message with this id. Others stay for later.
    std::optional<msg::CNetMessage> Receive(std::uint32_t id, Duration patience = kPatience);

    /// Sends the request with a new tag and waits for the message with that tag and `replyId`, which it returns
    /// without the tag. Others stay for later.
    std::optional<msg::CNetMessage> Call(msg::CNetMessage request, std::uint32_t replyId,
                                         Duration patience = kPatience);

    /// Pings the server and waits for the echo: everything sent before has then been handled.
    bool Sync();

    /// The mode word of the next frame, which stays unread. Every earlier message must have been taken.
    std::optional<std::uint32_t> PeekMode();

    /// Whether the other side closes the connection in time. What it still sends stays for `Receive`.
    bool WaitUntilClosed(Duration patience = kPatience);

    /// Ends the connection without a word.
    void Drop();

private:
    template <class Predicate>
    std::optional<msg::CNetMessage> Take(Predicate wanted, Duration patience);

    msg::CNetSocket m_socket;
    msg::NetMode m_mode = msg::NET_MODE_PLAIN;
    std::deque<msg::CNetMessage> m_skipped;
    std::uint32_t m_lastTag = 0;
};

}  // namespace gk::testkit
