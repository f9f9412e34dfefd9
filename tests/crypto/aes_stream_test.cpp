#include <gtest/gtest.h>

#include "crypto/aes/stream.h"
#include "oracle.h"

namespace gk::crypto {
namespace {

const Bytes kKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");

Bytes InPieces(const AesOptions& options, ByteSpan input, std::size_t pieceSize) {
    CAesStream stream(kKey, options);
    Bytes output(input.size());
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < input.size(); offset += pieceSize) {
        const ByteSpan piece = input.subspan(offset, std::min(pieceSize, input.size() - offset));
        written += stream.Update(piece, output.data() + written).written;
    }
    output.resize(written + stream.Final(output.data() + written).written);
    return output;
}

// The first two blocks of the examples in NIST SP 800-38A.
TEST(AesStream, GivesThePublishedModeExamplesInPiecesOfAnySize) {
    const Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto start = ReadPaddedRecord<AesBlock>(Hex("000102030405060708090a0b0c0d0e0f"));
    const std::pair<AesMode, const char*> examples[] = {
        {AesMode::Ecb, "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"},
        {AesMode::Cbc, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        {AesMode::Ofb, "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"},
        {AesMode::Cfb, "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"}};
    for (const auto& [mode, cipher] : examples) {
        for (std::size_t pieceSize = 1; pieceSize <= plain.size(); ++pieceSize) {
            AesOptions options{.mode = mode, .padding = AesPadding::None, .initialisationVector = start};
            EXPECT_EQ(ToHex(InPieces(options, plain, pieceSize)), cipher) << pieceSize;
            options.direction = AesDirection::Decrypt;
            EXPECT_EQ(InPieces(options, Hex(cipher), pieceSize), plain) << pieceSize;
        }
    }
}

TEST(AesStream, RefusesToWriteOverItsInput) {
    Bytes buffer(kAesBlockSize);
    EXPECT_EQ(CAesStream(kKey, {}).Update(buffer, buffer.data()).result, CryptoResult::Failed);
}

}  // namespace
}  // namespace gk::crypto
