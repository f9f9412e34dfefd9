#include "platform/icmp.h"

#include <array>

#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/tcp.h"

namespace gk::inline platform {
namespace {

struct EchoHeader {
    std::uint8_t type;
    std::uint8_t code;
    std::uint16_t checksum;
    std::uint16_t identifier;
    std::uint16_t sequence;
};

/// The Internet checksum of RFC 1071.
std::uint16_t Checksum(ByteSpan bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        sum += ReadPaddedRecord<std::uint16_t>(bytes.subspan(i));
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

/// A raw socket sees the IP header, and the replies to every other program too.
bool IsReplyTo(const EchoRequest& request, ByteSpan datagram, bool raw) {
    const std::size_t ipHeaderSize = raw && !datagram.empty() ? (datagram[0] & 0x0F) * 4 : 0;
    const auto header = ReadRecord<EchoHeader>(datagram, ipHeaderSize);
    return header && header->type == ICMP_ECHOREPLY && header->sequence == request.sequence &&
           (!raw || header->identifier == request.identifier);
}

}  // namespace

Bytes BuildEchoPacket(const EchoRequest& request) {
    const EchoHeader header{.type = ICMP_ECHO, .identifier = request.identifier, .sequence = request.sequence};
    Bytes packet(sizeof header + request.data.size());
    std::ranges::copy(request.data, std::ranges::copy(AsBytes(header), packet.begin()).out);
    const std::uint16_t checksum = Checksum(packet);
    std::ranges::copy(AsBytes(checksum), packet.begin() + offsetof(EchoHeader, checksum));
    return packet;
}

EchoResult SendEcho(const std::string& host, const EchoRequest& request, Duration timeout,
                    const std::stop_token& stop) {
    const std::optional<sockaddr_in> address = ResolveHost(host);
    if (!address) return {EchoOutcome::UnknownHost};

    CDescriptor endpoint(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP));
    const bool raw = !endpoint;
    if (raw) endpoint = CDescriptor(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP));
    if (!endpoint) return {EchoOutcome::NotPermitted};

    // Connected, the socket receives from this host only.
    const CClock& clock = SystemClock();
    const TimePoint sent = clock.Now();
    if (connect(endpoint.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        !SendSome(endpoint, BuildEchoPacket(request))) {
        return {EchoOutcome::NoAnswer};
    }

    const TimePoint deadline = sent + timeout;
    std::array<std::uint8_t, 128> datagram;  // The headers are all that is looked at.
    while (clock.Now() < deadline && WaitForDescriptor(endpoint.Get(), POLLIN, clock.BlockingTime(deadline), stop)) {
        const std::optional<std::size_t> size = ReceiveSome(endpoint, datagram);
        if (!size) break;
        if (IsReplyTo(request, ByteSpan(datagram).first(*size), raw)) {
            return {EchoOutcome::Answered, std::chrono::duration_cast<Duration>(clock.Now() - sent)};
        }
    }
    return {EchoOutcome::NoAnswer};
}

}  // namespace gk::inline platform
