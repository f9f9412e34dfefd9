// Feeds the packet reader, the frame parser and the readers of RSA keys and messages. The first byte chooses which.
// Every buffer has exactly the promised size, so that the sanitizer sees a single byte too many.

#include <cstdlib>
#include <memory>

#include <sys/socket.h>

#include "crypto/hx_cryptor.h"
#include "framing/hx_socket_protocol.h"
#include "platform/tcp.h"

namespace gk {
namespace {

using namespace crypto;
using namespace framing;

constexpr FramingKey kKey{1, 2, 3};

void Require(bool holds) {
    if (!holds) std::abort();
}

/// Takes a piece off the front. Its length is one byte, which keeps keys small and their arithmetic quick.
Bytes TakePiece(ByteSpan& input) {
    if (input.empty()) return {};
    const ByteSpan piece = input.subspan(1, std::min<std::size_t>(input[0], input.size() - 1));
    input = input.subspan(1 + piece.size());
    return {piece.begin(), piece.end()};
}

auto NewRsaContext() {
    HxRsaContext context = nullptr;
    Require(HxCryptor_RSAInit(&context) == CryptoResult::Ok);
    return std::unique_ptr<RsaKeyPair, decltype(&HxCryptor_RSATerminate)>(context, HxCryptor_RSATerminate);
}

void ParseFrame(ByteSpan frame) {
    CHxSocketProtocol parser;
    parser.m_Key = kKey;
    if (!parser.Parse(frame.data(), frame.size())) return;
    Require(parser.m_dwDataSize + sizeof(FrameHeader) + sizeof parser.m_dwCommand <= frame.size());

    const ByteSpan payload(parser.m_pData.get(), parser.m_dwDataSize);
    const FrameContent again =
        ReadFrame(BuildFrame(kAesFrame, parser.m_dwCommand, payload, kKey).value(), kKey).value();
    Require(again.command == parser.m_dwCommand && std::ranges::equal(again.payload, payload));
}

/// However the stream is cut up, the packets and their lengths must make up its beginning.
void ReadPackets(ByteSpan input) {
    int ends[2];
    Require(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) == 0);
    CDescriptor peer(ends[0]);
    CHxSocketManager connection{CDescriptor(ends[1])};

    Bytes sent;
    Bytes delivered;
    int endNotices = 0;
    connection.SetEventHandler([&](SocketNotice notice, CHxSocketManager&) {
        if (notice != SocketNotice::Packet) {
            Require(++endNotices == 1 && (notice == SocketNotice::Closed) == (delivered == sent));
            return;
        }
        Append(delivered, AsBytes(static_cast<PacketLength>(connection.LastPacket().size())));
        Append(delivered, connection.LastPacket());
        ParseFrame(connection.LastPacket());
    });

    while (connection.IsConnected()) {
        if (input.empty()) peer.Close();
        const Bytes piece = TakePiece(input);
        if (peer) Require(SendAll(peer, piece, kForever));
        Append(sent, piece);
        while (connection.Dispatch())
            continue;
    }
    Require(endNotices == 1 && delivered.size() <= sent.size() &&
            std::equal(delivered.begin(), delivered.end(), sent.begin()));
}

void EncryptWithKey(ByteSpan input) {
    const auto context = NewRsaContext();
    const Bytes key = TakePiece(input);
    const Bytes plain = TakePiece(input);
    HxCryptor_RSASetPublicKey(context.get(), key.data(), key.size());

    std::uint32_t length = 0;
    if (HxCryptor_RSAEncrypt(context.get(), plain.data(), plain.size(), nullptr, &length) != CryptoResult::Ok) return;
    Bytes message(length);
    Require(HxCryptor_RSAEncrypt(context.get(), plain.data(), plain.size(), message.data(), &length) ==
            CryptoResult::Ok);
    Require(HxCryptor_RSADecrypt(context.get(), message.data(), message.size(), nullptr, &length) == CryptoResult::Ok);
    Require(length == plain.size());
}

void DecryptWithKey(ByteSpan input) {
    const auto context = NewRsaContext();
    const Bytes key = TakePiece(input);
    const Bytes message = TakePiece(input);
    HxCryptor_RSASetPrivateKey(context.get(), key.data(), key.size());

    std::uint32_t length = 0;
    if (HxCryptor_RSADecrypt(context.get(), message.data(), message.size(), nullptr, &length) != CryptoResult::Ok)
        return;
    Require(length < message.size());
    Bytes plain(length);
    Require(HxCryptor_RSADecrypt(context.get(), message.data(), message.size(), plain.data(), &length) !=
            CryptoResult::Failed);
}

constexpr std::array kReaders{ParseFrame, ReadPackets, EncryptWithKey, DecryptWithKey};

}  // namespace
}  // namespace gk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0) gk::kReaders[data[0] % gk::kReaders.size()]({data + 1, size - 1});
    return 0;
}
