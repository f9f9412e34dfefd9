#include <gtest/gtest.h>

#include "crypto/hx_cryptor.h"
#include "oracle.h"
#include "testkit/base/temp_home.h"

namespace gk::crypto {
namespace {

using enum CryptoResult;

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kPlainBlock = 136;
constexpr std::size_t kCipherBlock = 140;

class CContext {
public:
    CContext() { EXPECT_EQ(HxCryptor_RSAInit(&m_context), Ok); }
    CContext(const CContext&) = delete;
    ~CContext() { HxCryptor_RSATerminate(m_context); }

    operator HxRsaContext() const { return m_context; }

private:
    HxRsaContext m_context = nullptr;
};

using Operation = decltype(HxCryptor_RSAEncrypt);

/// Asks for the length, and then gives exactly that much room.
Bytes Apply(Operation& operation, HxRsaContext context, const Bytes& input) {
    std::uint32_t length = 0;
    EXPECT_EQ(operation(context, input.data(), input.size(), nullptr, &length), Ok);
    Bytes output(length);
    EXPECT_EQ(operation(context, input.data(), input.size(), output.data(), &length), Ok);
    EXPECT_EQ(length, output.size());
    return output;
}

CryptoResult ResultOf(Operation& operation, HxRsaContext context, const Bytes& input) {
    Bytes output(1024);
    std::uint32_t length = 0;
    return operation(context, input.data(), input.size(), output.data(), &length);
}

Bytes Content(const Path& path) {
    const std::string content = ReadFile(path).value();
    return {content.begin(), content.end()};
}

std::vector<OracleNumber> NumbersIn(const Path& path) {
    const Bytes content = Content(path);
    std::vector<OracleNumber> numbers;
    for (ByteSpan rest = content; !rest.empty();) {
        const std::size_t size = 4 * ReadRecord<std::uint32_t>(rest).value();
        numbers.push_back(OracleNumberOf(rest.subspan(4, size)));
        rest = rest.subspan(4 + size);
    }
    return numbers;
}

Bytes OraclePower(ByteSpan block, const OracleNumber& exponent, const OracleNumber& modulus) {
    const OracleNumber power = OracleNumberOf();
    BN_mod_exp(power.get(), OracleNumberOf(block).get(), exponent.get(), modulus.get(), OracleScratch());
    Bytes bytes(kCipherBlock);
    BN_bn2lebinpad(power.get(), bytes.data(), bytes.size());
    return bytes;
}

class Rsa : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(HxCryptor_RSACreateKeyFile(m_maker, m_public.c_str(), m_private.c_str()), Ok); }

    testkit::CTempHome m_home;
    Path m_public = m_home.File("public.key");
    Path m_private = m_home.File("private.key");
    CContext m_maker;
    CContext m_other;
};

TEST_F(Rsa, OpenSslCanUseTheKeyFilesAndTheMessages) {
    const std::vector<OracleNumber> publicKey = NumbersIn(m_public);
    const std::vector<OracleNumber> privateKey = NumbersIn(m_private);
    ASSERT_EQ(Content(m_public).size(), 152U);
    ASSERT_EQ(publicKey.size(), 2U);
    ASSERT_EQ(privateKey.size(), 6U);
    EXPECT_EQ(BN_check_prime(privateKey[0].get(), OracleScratch(), nullptr), 1);
    EXPECT_EQ(BN_check_prime(privateKey[1].get(), OracleScratch(), nullptr), 1);
    EXPECT_LT(BN_cmp(privateKey[0].get(), privateKey[1].get()), 0);

    // u, dP and dQ: the inverses of p modulo q, and of e modulo one less than each prime.
    const auto expectInverse = [](const OracleNumber& stored, const OracleNumber& of, const BIGNUM* modulus) {
        const OracleNumber inverse(BN_mod_inverse(nullptr, of.get(), modulus, OracleScratch()), BN_free);
        EXPECT_EQ(BN_cmp(stored.get(), inverse.get()), 0);
    };
    expectInverse(privateKey[3], privateKey[0], privateKey[1].get());
    for (const int prime : {0, 1}) {
        BN_sub_word(privateKey[prime].get(), 1);
        expectInverse(privateKey[4 + prime], publicKey[0], privateKey[prime].get());
    }

    Bytes plain = RandomBytes(137, 1);
    const Bytes message = Apply(HxCryptor_RSAEncrypt, m_maker, plain);
    ASSERT_EQ(message.size(), 288U);
    plain.resize(2 * kPlainBlock, 0x01);
    Bytes expected = Hex("8900000088000000");
    for (const std::size_t offset : {std::size_t{0}, kPlainBlock})
        Append(expected, OraclePower(ByteSpan(plain).subspan(offset, kPlainBlock), publicKey[0], publicKey[1]));
    EXPECT_EQ(message, expected);

    const Bytes block = OraclePower(ByteSpan(message).subspan(kHeaderSize, kCipherBlock), privateKey[2], publicKey[1]);
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + kPlainBlock, block.begin()));
}

TEST_F(Rsa, MessagesComeBackUnderKeysFromFilesAndFromMemory) {
    ASSERT_EQ(HxCryptor_RSASetPublicKeyFile(m_other, m_public.c_str()), Ok);
    ASSERT_EQ(HxCryptor_RSASetPrivateKeyFile(m_other, m_private.c_str()), Ok);
    const CContext fromMemory;
    ASSERT_EQ(HxCryptor_RSASetPublicKey(fromMemory, Content(m_public).data(), Content(m_public).size()), Ok);
    ASSERT_EQ(HxCryptor_RSASetPrivateKey(fromMemory, Content(m_private).data(), Content(m_private).size()), Ok);

    for (const Bytes& plain : {Bytes(1), Bytes(136), Bytes(272, 0xFF), RandomBytes(137, 2), RandomBytes(1000, 3)}) {
        const Bytes message = Apply(HxCryptor_RSAEncrypt, m_other, plain);
        EXPECT_EQ(message.size(), kHeaderSize + (plain.size() + kPlainBlock - 1) / kPlainBlock * kCipherBlock);
        EXPECT_EQ(Apply(HxCryptor_RSAEncrypt, fromMemory, plain), message);
        EXPECT_EQ(Apply(HxCryptor_RSADecrypt, m_other, message), plain);
        EXPECT_EQ(Apply(HxCryptor_RSADecrypt, fromMemory, message), plain);
    }
}

TEST_F(Rsa, TheNextKeyDiffersAndItsFileIsPrivateWhateverItWasBefore) {
    using std::filesystem::perms;
    const Bytes first = Content(m_public);
    EXPECT_EQ(std::filesystem::status(m_private).permissions(), perms{0600});

    std::filesystem::permissions(m_private, perms{0644});
    ASSERT_EQ(HxCryptor_RSACreateKeyFile(m_other, m_public.c_str(), m_private.c_str()), Ok);
    EXPECT_NE(Content(m_public), first);
    EXPECT_EQ(std::filesystem::status(m_private).permissions(), perms{0600});
}

TEST_F(Rsa, ReportsFilesThatItCannotUse) {
    const Path missing = m_home.File("no/such.key");
    const Path unwritten = m_home.File("unwritten.key");
    EXPECT_EQ(HxCryptor_RSASetPublicKeyFile(m_other, missing.c_str()), CannotOpenKeyFile);
    EXPECT_EQ(HxCryptor_RSASetPrivateKeyFile(m_other, m_home.Root().c_str()), CannotOpenKeyFile);
    EXPECT_EQ(HxCryptor_RSASetPrivateKeyFile(m_other, m_public.c_str()), TruncatedKey);
    EXPECT_EQ(HxCryptor_RSACreateKeyFile(m_other, m_public.c_str(), missing.c_str()), CannotCreateKeyFile);
    EXPECT_EQ(HxCryptor_RSACreateKeyFile(m_other, "/dev/full", unwritten.c_str()), CannotWriteKeyFile);
    EXPECT_FALSE(std::filesystem::exists(unwritten));
}

TEST_F(Rsa, AKeyThatEndsEarlyLeavesTheOldOneInPlace) {
    const Bytes plain = RandomBytes(10, 4);
    ASSERT_EQ(HxCryptor_RSACreateKeyFile(m_other, m_public.c_str(), m_private.c_str()), Ok);
    const Bytes key = Content(m_private);
    for (auto end = key.begin(); end != key.end(); ++end) {
        const Bytes cut(key.begin(), end);
        ASSERT_EQ(HxCryptor_RSASetPrivateKey(m_maker, cut.data(), cut.size()), TruncatedKey) << cut.size();
    }
    const Bytes wrappingCount = Hex("010000400300000000000000");
    EXPECT_EQ(HxCryptor_RSASetPublicKey(m_maker, wrappingCount.data(), wrappingCount.size()), TruncatedKey);
    EXPECT_EQ(Apply(HxCryptor_RSADecrypt, m_maker, Apply(HxCryptor_RSAEncrypt, m_maker, plain)), plain);
}

TEST_F(Rsa, RefusesMessagesThatLieAboutTheirSize) {
    EXPECT_EQ(ResultOf(HxCryptor_RSAEncrypt, m_maker, {}), BadRsaInput);

    struct Case {
        std::array<std::uint32_t, 2> lengths;  ///< Of the plaintext, and of its blocks.
        std::size_t size;
    };
    const Case cases[] = {{{1, 136}, 7},   {{1, 136}, 147},          {{137, 136}, 148},
                          {{1, 0}, 148},   {{0xFFFFFFFF, 136}, 148}, {{1, 0xFFFFFFFC}, 148},
                          {{1, 132}, 148}, {{200, 200}, 212}};
    for (const Case& test : cases) {
        Bytes message;
        Append(message, AsBytes(test.lengths));
        message.resize(test.size);
        EXPECT_EQ(ResultOf(HxCryptor_RSADecrypt, m_maker, message), BadRsaInput) << &test - cases;
    }
}

TEST_F(Rsa, RefusesToWorkWithoutAUsableKey) {
    const Bytes message = Apply(HxCryptor_RSAEncrypt, m_maker, Bytes(1));
    for (const HxRsaContext context : {HxRsaContext(), HxRsaContext(m_other)}) {
        EXPECT_EQ(ResultOf(HxCryptor_RSAEncrypt, context, message), NoRsaKey);
        EXPECT_EQ(ResultOf(HxCryptor_RSADecrypt, context, message), NoRsaKey);
    }
    EXPECT_EQ(HxCryptor_RSASetPublicKeyFile(nullptr, m_public.c_str()), NoRsaKey);
    EXPECT_EQ(HxCryptor_RSATerminate(nullptr), Ok);

    // A modulus of one word, an even one, and an exponent of zero.
    for (const std::vector<std::uint32_t>& words : {std::vector{1U, 3U, 1U, 77U}, {1, 3, 2, 78, 1}, {0, 2, 77, 1}}) {
        const auto* key = reinterpret_cast<const std::uint8_t*>(words.data());
        ASSERT_EQ(HxCryptor_RSASetPublicKey(m_other, key, 4 * words.size()), Ok);
        EXPECT_EQ(ResultOf(HxCryptor_RSAEncrypt, m_other, message), NoRsaKey);
    }
}

}  // namespace
}  // namespace gk::crypto
