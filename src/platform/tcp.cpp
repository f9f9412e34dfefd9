#include "platform/tcp.h"

#include <cerrno>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace gk::inline platform {
namespace {

constexpr int kSocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;

sockaddr* Generic(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

void SetOption(const CDescriptor& endpoint, int level, int option, int value) {
    setsockopt(endpoint.Get(), level, option, &value, sizeof value);
}

void Enable(const CDescriptor& endpoint, int level, int option) {
    SetOption(endpoint, level, option, 1);
}

/// A machine that loses its power or its cable closes nothing, and a client that only listens would wait for ever.
void ProbeWhileIdle(const CDescriptor& endpoint) {
    constexpr int kSecondsBetweenProbes = 15;
    constexpr int kMillisecondsOfSilence = 60'000;
    Enable(endpoint, SOL_SOCKET, SO_KEEPALIVE);
    SetOption(endpoint, IPPROTO_TCP, TCP_KEEPIDLE, kSecondsBetweenProbes);
    SetOption(endpoint, IPPROTO_TCP, TCP_KEEPINTVL, kSecondsBetweenProbes);
    SetOption(endpoint, IPPROTO_TCP, TCP_USER_TIMEOUT, kMillisecondsOfSilence);
}

CDescriptor WithoutDelay(int fd) {
    CDescriptor endpoint(fd);
    if (endpoint) Enable(endpoint, IPPROTO_TCP, TCP_NODELAY);
    return endpoint;
}

CDescriptor Failure(int error) {
    errno = error;
    return {};
}

std::optional<std::size_t> Transferred(ssize_t count) {
    if (count >= 0) return count;
    if (errno == EAGAIN || errno == EINTR) return 0;
    return std::nullopt;
}

}  // namespace

std::optional<sockaddr_in> ResolveHost(const std::string& host) {
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0) return std::nullopt;
    const sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    return address;
}

bool IsOwnAddress(const std::string& host) {
    // The kernel lets a socket be bound only to an address of its own.
    const std::optional<sockaddr_in> address = ResolveHost(host);
    const CDescriptor probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    return address && ::bind(probe.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
}

CDescriptor ListenTcp(std::uint16_t port) {
    CDescriptor listener(socket(AF_INET, SOCK_STREAM | kSocketFlags, 0));
    if (!listener) return {};
    Enable(listener, SOL_SOCKET, SO_REUSEADDR);  // A restarted server must not wait for its old connections to fade.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_ANY)}};
    if (bind(listener.Get(), Generic(address), sizeof address) != 0 || listen(listener.Get(), SOMAXCONN) != 0)
        return {};
    return listener;
}

int ListenError(std::uint16_t port) {
    errno = 0;
    const CDescriptor probe = ListenTcp(port);
    return probe ? 0 : errno;
}

CDescriptor AcceptTcp(const CDescriptor& listener) {
    return WithoutDelay(accept4(listener.Get(), nullptr, nullptr, kSocketFlags));
}

CDescriptor ConnectTcp(const std::string& host, std::uint16_t port, Duration timeout) {
    std::optional<sockaddr_in> address = ResolveHost(host);
    if (!address) return Failure(EHOSTUNREACH);
    address->sin_port = htons(port);

    CDescriptor endpoint = WithoutDelay(socket(AF_INET, SOCK_STREAM | kSocketFlags, 0));
    if (!endpoint) return {};
    ProbeWhileIdle(endpoint);
    if (connect(endpoint.Get(), Generic(*address), sizeof *address) != 0 && errno != EINPROGRESS) return {};
    if (!WaitForDescriptor(endpoint.Get(), POLLOUT, timeout)) return Failure(ETIMEDOUT);

    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(endpoint.Get(), SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0 ? std::move(endpoint) : Failure(error);
}

std::uint16_t LocalPort(const CDescriptor& socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(socket.Get(), Generic(address), &size);
    return ntohs(address.sin_port);
}

std::string PeerAddress(const CDescriptor& socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getpeername(socket.Get(), Generic(address), &size) != 0) return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

std::optional<std::size_t> SendSome(const CDescriptor& socket, ByteSpan bytes) {
    return Transferred(send(socket.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

bool SendAll(const CDescriptor& socket, ByteSpan bytes, Duration timeout) {
    while (!bytes.empty()) {
        const std::optional<std::size_t> sent = SendSome(socket, bytes);
        if (!sent || (*sent == 0 && !WaitForDescriptor(socket.Get(), POLLOUT, timeout))) return false;
        bytes = bytes.subspan(*sent);
    }
    return true;
}

std::optional<std::size_t> ReceiveSome(const CDescriptor& socket, MutableByteSpan buffer) {
    const ssize_t count = recv(socket.Get(), buffer.data(), buffer.size(), 0);
    if (count == 0 && !buffer.empty()) return std::nullopt;
    return Transferred(count);
}

}  // namespace gk::inline platform
