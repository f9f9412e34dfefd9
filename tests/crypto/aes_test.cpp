#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "crypto/hx_cryptor.h"
#include "oracle.h"

namespace gk::crypto {
namespace {

using enum AesDirection;
using enum AesMode;
using enum CryptoResult;

constexpr std::uint32_t kUnset = 0xDEADBEEF;
const Bytes kKey = RandomBytes(32, 1);

struct Outcome {
    CryptoResult result = Ok;
    Bytes output;

    bool operator==(const Outcome&) const = default;
};

/// Calls an export with no more room than it is promised. `choices` are its arguments before the key.
template <class Export, class... Choices>
Outcome Call(Export function, std::size_t room, const Bytes& key, const Bytes& input, Choices... choices) {
    Bytes output(room);
    std::uint32_t length = kUnset;
    const CryptoResult result =
        function(choices..., key.data(), key.size(), input.data(), input.size(), output.data(), &length);
    EXPECT_EQ(length == kUnset, result != Ok);
    output.resize(result == Ok ? length : 0);
    return {result, output};
}

Outcome Encrypted(AesMode mode, AesPadding padding, const Bytes& key, const Bytes& input) {
    const bool pads = padding == AesPadding::Block && (mode == Ecb || mode == Cbc);
    return Call([](auto... arguments) { return HxCryptor_AESEncrypt(arguments...); },
                pads ? HxCryptor_GetAESEncryptSize(input.size()) : input.size(), key, input, mode, padding);
}

Outcome Decrypted(AesMode mode, AesPadding padding, const Bytes& key, const Bytes& input) {
    return Call(HxCryptor_AESDecrypt, input.size(), key, input, mode, padding);
}

Outcome Encrypted2(const Bytes& key, const Bytes& input) {
    return Call(HxCryptor_AESEncrypt2, HxCryptor_GetAESEncryptSize2(input.size()), key, input);
}

Outcome Decrypted2(const Bytes& key, const Bytes& input) {
    return Call(HxCryptor_AESDecrypt2, input.size(), key, input);
}

Bytes OracleEncrypted(const char* mode, AesPadding padding, const Bytes& key, const Bytes& input) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    const EVP_CIPHER* cipher = EVP_get_cipherbyname(fmt::format("aes-{}-{}", key.size() * 8, mode).c_str());
    EXPECT_TRUE(EVP_EncryptInit(context.get(), cipher, key.data(), Bytes(kAesBlockSize).data()));
    EVP_CIPHER_CTX_set_padding(context.get(), padding == AesPadding::Block);

    Bytes output(input.size() + kAesBlockSize);
    int first = 0;
    int last = 0;
    EXPECT_TRUE(EVP_EncryptUpdate(context.get(), output.data(), &first, input.data(), input.size()));
    EXPECT_TRUE(EVP_EncryptFinal(context.get(), output.data() + first, &last));
    output.resize(first + last);
    return output;
}

TEST(Aes, GivesTheExamplesOfTheStandard) {
    const Bytes plain = Hex("00112233445566778899aabbccddeeff");
    const std::pair<const char*, const char*> examples[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"}};
    for (const auto& [key, cipher] : examples) {
        EXPECT_EQ(Encrypted(Ecb, AesPadding::None, Hex(key), plain).output, Hex(cipher));
        EXPECT_EQ(Decrypted(Ecb, AesPadding::None, Hex(key), Hex(cipher)).output, plain);
        EXPECT_TRUE(ToHex(Encrypted2(Hex(key), plain).output).starts_with(cipher));
    }
}

void ExpectAgreementWithOracle(const Bytes& key, const Bytes& plain) {
    const std::pair<AesMode, const char*> modes[] = {{Ecb, "ecb"}, {Cbc, "cbc"}, {Ofb, "ofb"}, {Cfb, "cfb"}};
    for (const auto& [mode, name] : modes) {
        for (const AesPadding padding : {AesPadding::None, AesPadding::Block}) {
            if (padding == AesPadding::None && (mode == Ecb || mode == Cbc) && plain.size() % kAesBlockSize != 0)
                continue;
            const Bytes cipher = OracleEncrypted(name, padding, key, plain);
            EXPECT_EQ(Encrypted(mode, padding, key, plain), (Outcome{Ok, cipher})) << name;
            EXPECT_EQ(Decrypted(mode, padding, key, cipher), (Outcome{Ok, plain})) << name;
        }
    }
    const Bytes cipher = plain.empty() ? Bytes() : OracleEncrypted("cbc", AesPadding::Block, key, plain);
    EXPECT_EQ(Encrypted2(key, plain), (Outcome{Ok, cipher}));
    EXPECT_EQ(Decrypted2(key, cipher), (Outcome{Ok, plain}));
}

TEST(Aes, AgreesWithOpenSslInEveryModeAndKeySize) {
    for (const std::size_t keySize : {16, 24, 32}) {
        for (const std::size_t size : {0, 1, 15, 16, 17, 21, 32, 1008, 1023, 1024, 1025, 1040, 2048, 5000}) {
            SCOPED_TRACE(fmt::format("{} bytes under a key of {}", size, keySize));
            ExpectAgreementWithOracle(RandomBytes(keySize, size + keySize), RandomBytes(size, size));
        }
    }
}

TEST(Aes, WorksInPlaceAndDecryptsForAnyOtherDirection) {
    const Bytes plain = RandomBytes(3008, 2);
    Bytes buffer = plain;
    const auto run = [&](AesDirection direction) {
        std::uint32_t length = 0;
        return HxCryptor_AESEncrypt(direction, Cbc, AesPadding::None, kKey.data(), kKey.size(), buffer.data(),
                                    buffer.size(), buffer.data(), &length);
    };
    ASSERT_EQ(run(Encrypt), Ok);
    EXPECT_EQ(buffer, OracleEncrypted("cbc", AesPadding::None, kKey, plain));
    ASSERT_EQ(run(AesDirection{7}), Ok);
    EXPECT_EQ(buffer, plain);
}

TEST(Aes, NamesWhatIsWrongWithItsArguments) {
    const Bytes ragged(20);
    EXPECT_EQ(Encrypted(AesMode{0}, AesPadding::None, kKey, {}).result, Failed);
    EXPECT_EQ(Decrypted(AesMode{5}, AesPadding::None, kKey, ragged).result, Failed);
    EXPECT_EQ(Encrypted(Cbc, AesPadding{3}, kKey, ragged).result, Failed);
    EXPECT_EQ(Encrypted(Ofb, AesPadding{3}, kKey, ragged).result, Ok);

    EXPECT_EQ(Encrypted(Ecb, AesPadding::Block, Bytes(20), ragged).result, BadKeyLength);
    EXPECT_EQ(Encrypted2(Bytes(20), ragged).result, BadKeyLength);
    EXPECT_EQ(Decrypted2({}, {}).result, BadKeyLength);

    EXPECT_EQ(Encrypted(Cbc, AesPadding::None, kKey, ragged).result, RaggedPlaintext);
    EXPECT_EQ(Decrypted(Ecb, AesPadding::Block, kKey, ragged).result, RaggedCiphertext);
    EXPECT_EQ(Decrypted2(kKey, ragged).result, RaggedCiphertext);

    EXPECT_EQ(Call(HxCryptor_AESEncrypt2, 0, kKey, ragged).result, Failed);
}

TEST(Aes, ChecksAllOfThePaddingExceptForFrames) {
    struct Case {
        const char* lastBytes;
        CryptoResult frameResult;
        std::size_t frameLength;
    };
    for (const Case& test : {Case{"030300", Ok, 32}, Case{"020303", Ok, 29}, Case{"111111", BadPadding, 0}}) {
        SCOPED_TRACE(test.lastBytes);
        Bytes plain(29, 0x11);
        Append(plain, Hex(test.lastBytes));
        const Bytes cipher = OracleEncrypted("cbc", AesPadding::None, kKey, plain);
        EXPECT_EQ(Decrypted(Cbc, AesPadding::Block, kKey, cipher).result, BadPadding);
        plain.resize(test.frameLength);
        EXPECT_EQ(Decrypted2(kKey, cipher), (Outcome{test.frameResult, plain}));
    }
}

}  // namespace
}  // namespace gk::crypto
