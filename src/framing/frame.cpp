#include "framing/frame.h"

#include <algorithm>
#include <exception>

#include "crypto/hx_cryptor.h"
#include "protocol/setting_names.h"

namespace gk::framing {
namespace {

using CipherFunction = decltype(crypto::HxCryptor_AESEncrypt2);

/// A key of zeros stands for none.
bool IsUnset(const FramingKey& key) {
    return std::ranges::all_of(key, [](std::uint8_t byte) { return byte == 0; });
}

std::optional<Bytes> ApplyCipher(CipherFunction& cipher, const FramingKey& key, ByteSpan input) {
    if (IsUnset(key)) return std::nullopt;

    Bytes output(crypto::HxCryptor_GetAESEncryptSize2(input.size()));
    std::uint32_t length = 0;
    if (cipher(key.data(), key.size(), input.data(), input.size(), output.data(), &length) != crypto::CryptoResult::Ok)
        return std::nullopt;
    output.resize(length);
    return output;
}

Bytes Join(ByteSpan head, ByteSpan rest) {
    Bytes joined(head.size() + rest.size());
    std::copy(rest.begin(), rest.end(), std::copy(head.begin(), head.end(), joined.begin()));
    return joined;
}

std::optional<FrameContent> ReadBody(ByteSpan body) {
    const std::optional<std::uint32_t> command = ReadRecord<std::uint32_t>(body);
    if (!command) return std::nullopt;
    return FrameContent{.command = *command, .payload = Bytes(body.begin() + sizeof *command, body.end())};
}

}  // namespace

FramingKey LoadFramingKey() {
    try {
        const std::optional<Bytes> key = FromHex(CSettings::Load(CHome::FromEnvironment()).Get(GK_FRAMING_KEY));
        return key && key->size() == sizeof(FramingKey) ? ReadPaddedRecord<FramingKey>(*key) : FramingKey();
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<Bytes> BuildFrame(std::uint32_t mode, std::uint32_t command, ByteSpan payload, const FramingKey& key) {
    std::optional<Bytes> body = Join(AsBytes(command), payload);
    if (mode != kPlainFrame) body = ApplyCipher(crypto::HxCryptor_AESEncrypt2, key, *body);
    if (!body) return std::nullopt;
    return Join(AsBytes(static_cast<FrameHeader>(mode)), *body);
}

std::optional<FrameContent> ReadFrame(ByteSpan frame, const FramingKey& key) {
    const std::optional<FrameHeader> header = ReadRecord<FrameHeader>(frame);
    if (!header || (*header != kPlainFrame && *header != kAesFrame)) return std::nullopt;

    const ByteSpan body = frame.subspan(sizeof(FrameHeader));
    if (header == kPlainFrame) return ReadBody(body);
    const std::optional<Bytes> deciphered = ApplyCipher(crypto::HxCryptor_AESDecrypt2, key, body);
    return deciphered ? ReadBody(*deciphered) : std::nullopt;
}

}  // namespace gk::framing
