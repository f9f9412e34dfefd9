#include "crypto/rsa/message.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace gk::crypto {
namespace {

constexpr std::uint8_t kFiller = 0x01;
constexpr std::uint64_t kLongestMessage = std::numeric_limits<std::uint32_t>::max();

struct MessageHeader {
    std::uint32_t plainLength = 0;
    std::uint32_t blockLength = 0;

    // In 64 bits, so that no header can make them wrap.
    std::uint64_t CipherBlockLength() const { return std::uint64_t{blockLength} + sizeof(Word); }
    std::uint64_t BlockCount() const { return (std::uint64_t{plainLength} + blockLength - 1) / blockLength; }
    std::uint64_t CipherOffset(std::uint64_t block) const { return sizeof *this + block * CipherBlockLength(); }
    std::uint64_t MessageLength() const { return CipherOffset(BlockCount()); }

    std::uint64_t PlainOffset(std::uint64_t block) const { return block * blockLength; }
    std::uint64_t PlainBytesIn(std::uint64_t block) const {
        return std::min<std::uint64_t>(blockLength, plainLength - PlainOffset(block));
    }
};
static_assert(sizeof(MessageHeader) == 8);

std::uint32_t BlockLengthFor(const CBigNumber& modulus) {
    return modulus.Magnitude().size_bytes() - sizeof(Word);
}

void EncryptBlocks(const RsaPublicKey& key, const MessageHeader& header, ByteSpan plain, std::uint8_t* output) {
    for (std::uint64_t i = 0; i < header.BlockCount(); ++i) {
        SecretBytes block(header.blockLength, kFiller);
        std::copy_n(plain.begin() + header.PlainOffset(i), header.PlainBytesIn(i), block.begin());
        key.Apply(CBigNumber::FromLittleEndian(block))
            .ToLittleEndian({output + header.CipherOffset(i), header.CipherBlockLength()});
    }
}

void DecryptBlocks(const RsaPrivateKey& key, const MessageHeader& header, ByteSpan message, std::uint8_t* output) {
    for (std::uint64_t i = 0; i < header.BlockCount(); ++i) {
        const ByteSpan block = message.subspan(header.CipherOffset(i), header.CipherBlockLength());
        key.Apply(CBigNumber::FromLittleEndian(block))
            .ToLittleEndian({output + header.PlainOffset(i), header.PlainBytesIn(i)});
    }
}

}  // namespace

CryptoResult EncryptMessage(const RsaPublicKey& key, ByteSpan plain, std::uint8_t* output, std::uint32_t& length) {
    if (plain.empty() || plain.size() > kLongestMessage) return CryptoResult::BadRsaInput;
    if (!key.IsUsable()) return CryptoResult::NoRsaKey;
    const MessageHeader header{.plainLength = static_cast<std::uint32_t>(plain.size()),
                               .blockLength = BlockLengthFor(key.n)};
    if (header.MessageLength() > kLongestMessage) return CryptoResult::BadRsaInput;

    if (output) {
        std::memcpy(output, &header, sizeof header);
        EncryptBlocks(key, header, plain, output);
    }
    length = header.MessageLength();
    return CryptoResult::Ok;
}

CryptoResult DecryptMessage(const RsaPrivateKey& key, ByteSpan message, std::uint8_t* output, std::uint32_t& length) {
    const std::optional<MessageHeader> header = ReadRecord<MessageHeader>(message);
    if (!header || header->blockLength == 0 || header->MessageLength() > message.size())
        return CryptoResult::BadRsaInput;

    if (output) {
        if (!key.IsUsable()) return CryptoResult::NoRsaKey;
        if (header->blockLength != BlockLengthFor(key.p * key.q)) return CryptoResult::BadRsaInput;
        DecryptBlocks(key, *header, message, output);
    }
    length = header->plainLength;
    return CryptoResult::Ok;
}

}  // namespace gk::crypto
