#include <gtest/gtest.h>
#include <openssl/sha.h>

#include "crypto/hx_cryptor.h"
#include "oracle.h"

namespace gk::crypto {
namespace {

std::string Digest(ByteSpan message) {
    Bytes digest(HxCryptor_GetSHA1HashSize());
    EXPECT_EQ(HxCryptor_SHA1Hash(message.data(), message.size(), digest.data()), CryptoResult::Ok);
    return ToHex(digest);
}

std::string DigestOfPieces(const std::vector<ByteSpan>& pieces) {
    HxSha1Context context = nullptr;
    EXPECT_EQ(HxCryptor_SHA1Hash_Init(&context), CryptoResult::Ok);
    for (const ByteSpan piece : pieces)
        HxCryptor_SHA1Hash_Update(context, piece.data(), piece.size());
    Bytes digest(HxCryptor_GetSHA1HashSize());
    EXPECT_EQ(HxCryptor_SHA1Hash_Final(context, digest.data()), CryptoResult::Ok);
    return ToHex(digest);
}

TEST(Sha1, GivesTheExamplesOfTheStandard) {
    EXPECT_EQ(Digest({}), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Digest(TextAsBytes("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Digest(TextAsBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Digest(Bytes(1'000'000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Sha1, AgreesWithOpenSslWhereverTheMessageEndsOrIsCut) {
    for (std::size_t size = 0; size <= 200; ++size) {
        const Bytes message = RandomBytes(size, size);
        Bytes expected(SHA_DIGEST_LENGTH);
        SHA1(message.data(), size, expected.data());
        const ByteSpan whole = message;
        for (std::size_t cut = 0; cut <= size; ++cut)
            ASSERT_EQ(DigestOfPieces({whole.first(cut), whole.subspan(cut)}), ToHex(expected)) << size << ", " << cut;
    }
}

TEST(Sha1, CountsMoreBitsThanAWordHolds) {
    const Bytes mebibyte(1 << 20);
    EXPECT_EQ(DigestOfPieces(std::vector<ByteSpan>(513, mebibyte)), "56b0894b2b968f40e7a5e9240d242c19f7c56b70");
}

TEST(Sha1, RefusesAMissingContext) {
    Bytes buffer(HxCryptor_GetSHA1HashSize());
    EXPECT_EQ(HxCryptor_SHA1Hash_Update(nullptr, buffer.data(), buffer.size()), CryptoResult::Failed);
    EXPECT_EQ(HxCryptor_SHA1Hash_Final(nullptr, buffer.data()), CryptoResult::Failed);
}

}  // namespace
}  // namespace gk::crypto
