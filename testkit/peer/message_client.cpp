#include "testkit/peer/message_client.h"

#include <algorithm>
#include <utility>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/tcp.h"
#include "protocol/setting_names.h"

namespace gk::msg {

std::ostream& operator<<(std::ostream& stream, const CNetMessage& message) {
    constexpr std::size_t kBytesShown = 48;
    stream << fmt::format("{:#x} [", message.GetId());
    for (const CNetMessageData& element : message.Elements()) {
        const ByteSpan buffer = element.Buffer();
        if (element.IsNumber()) {
            stream << fmt::format(" {}:{:#x}", static_cast<int>(element.GetType()), element.Value());
        } else if (element.GetType() == NetDataType::Text) {
            stream << " \"" << element.Text() << '"';
        } else {
            stream << fmt::format(" {} bytes:{}", buffer.size(),
                                  ToHex(buffer.first(std::min(buffer.size(), kBytesShown))));
        }
    }
    return stream << " ]";
}

}  // namespace gk::msg

namespace gk::testkit {
namespace {

using msg::CNetMessage;

CDescriptor Connect(std::uint16_t port) {
    CDescriptor socket = ConnectTcp("127.0.0.1", port, kPatience);
    if (!socket) ThrowSystemError(fmt::format("Cannot connect to port {}", port));
    return socket;
}

}  // namespace

CDescriptor ConnectFrom(const char* localAddress, std::uint16_t port) {
    CDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in local{.sin_family = AF_INET};
    sockaddr_in remote{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    inet_pton(AF_INET, localAddress, &local.sin_addr);
    int error = 0;
    socklen_t size = sizeof error;
    const bool connected = socket && bind(socket.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
                           (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0 ||
                            errno == EINPROGRESS) &&
                           WaitForDescriptor(socket.Get(), POLLOUT, kPatience) &&
                           getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    if (!connected) ThrowSystemError(fmt::format("Cannot connect from {} to port {}", localAddress, port));
    return socket;
}

const msg::CDesKey& DefaultLinkKey() {
    static const msg::CDesKey key = msg::CDesKey::FromHex(GK_LINK_KEY.fallback).value();
    return key;
}

CMessageClient::CMessageClient(std::uint16_t port, const msg::CDesKey& key) : CMessageClient(Connect(port), key) {}

CMessageClient::CMessageClient(CDescriptor socket, const msg::CDesKey& key) : m_socket(std::move(socket), key) {}

bool CMessageClient::Send(const CNetMessage& message) {
    return m_socket.SendMessage(message, m_mode, kPatience);
}

bool CMessageClient::SendRaw(ByteSpan bytes) {
    return SendAll(m_socket.Descriptor(), bytes, kPatience);
}

template <class Predicate>
std::optional<CNetMessage> CMessageClient::Take(Predicate wanted, Duration patience) {
    if (const auto found = std::ranges::find_if(m_skipped, wanted); found != m_skipped.end()) {
        CNetMessage message = std::move(*found);
        m_skipped.erase(found);
        return message;
    }
    const TimePoint deadline = SystemClock().Now() + patience;
    while (std::optional<CNetMessage> message = m_socket.ReceiveMessage(SystemClock().BlockingTime(deadline))) {
        if (wanted(*message)) return message;
        m_skipped.push_back(std::move(*message));
    }
    return std::nullopt;
}

std::optional<CNetMessage> CMessageClient::Receive(Duration patience) {
    return Take([](const CNetMessage&) { return true; }, patience);
}

std::optional<CNetMessage> CMessageClient::Receive(std::uint32_t id, Duration patience) {
    return Take([&](const CNetMessage& message) { return message.GetId() == id; }, patience);
}

std::optional<CNetMessage> CMessageClient::Call(CNetMessage request, std::uint32_t replyId, Duration patience) {
    const std::uint32_t tag = ++m_lastTag;
    if (!Send(request.AddNumber(tag))) return std::nullopt;
    const std::optional<CNetMessage> reply =
        Take([&](const CNetMessage& message) { return message.GetId() == replyId && message.Tag() == tag; }, patience);
    if (!reply) return std::nullopt;
    return CNetMessage(replyId, {reply->Elements().begin(), reply->Elements().end() - 1});
}

bool CMessageClient::Sync() {
    return Call(CNetMessage(msg::NETMSG_CLIENT_PING), msg::NETMSG_CLIENT_PING).has_value();
}

std::optional<std::uint32_t> CMessageClient::PeekMode() {
    const int socket = m_socket.Descriptor().Get();
    std::uint32_t mode = 0;
    if (!WaitForDescriptor(socket, POLLIN, kPatience)) return std::nullopt;
    if (recv(socket, &mode, sizeof mode, MSG_PEEK) != sizeof mode) return std::nullopt;
    return mode;
}

bool CMessageClient::WaitUntilClosed(Duration patience) {
    Take([](const CNetMessage&) { return false; }, patience);
    return m_socket.HasEnded();
}

void CMessageClient::Drop() {
    shutdown(m_socket.Descriptor().Get(), SHUT_RDWR);
}

}  // namespace gk::testkit
