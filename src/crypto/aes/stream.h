#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/aes/block_cipher.h"
#include "crypto/result.h"

namespace gk::crypto {

struct AesOptions {
    AesDirection direction = AesDirection::Encrypt;
    AesMode mode = AesMode::Cbc;
    AesPadding padding = AesPadding::Block;
    AesBlock initialisationVector{};
};

/// How many bytes a step wrote, or why it failed.
struct AesOutcome {
    CryptoResult result = CryptoResult::Ok;
    std::size_t written = 0;
};

/// One AES operation over input that comes in pieces: any number of updates, then one final step. After a failure it
/// must not be used again.
class CAesStream {
public:
    /// The key must be one that `CAesBlockCipher::AcceptsKey`.
    CAesStream(ByteSpan key, const AesOptions& options);

    /// Writes the blocks that the input completes: at most its length rounded up to whole blocks. Decryption holds the
    /// last block back, because it may be the padded one. The output must not overlap the input.
    AesOutcome Update(ByteSpan input, std::uint8_t* output);

    /// Writes what is left, at most one block.
    AesOutcome Final(std::uint8_t* output);

private:
    bool Encrypts() const { return m_options.direction == AesDirection::Encrypt; }
    AesBlock ProcessPending();
    AesOutcome FinishEncryption(std::uint8_t* output);
    AesOutcome FinishDecryption(std::uint8_t* output);

    AesOptions m_options;
    CAesBlockCipher m_cipher;
    AesBlock m_register;  ///< OFB: the last block of the key stream. CBC and CFB: the last block of ciphertext.
    AesBlock m_pending{};
    std::size_t m_pendingCount = 0;
};

/// A whole operation in one call. The output may be the input's own buffer.
AesOutcome RunAes(ByteSpan key, const AesOptions& options, ByteSpan input, std::uint8_t* output);

/// CBC as the packet framing uses it. It differs from `AesPadding::Block` in two ways that peers may rely on: no input
/// gives no output, and decryption looks only at the last byte of the padding, where 0 drops nothing.
AesOutcome RunFrameCbc(ByteSpan key, AesDirection direction, ByteSpan input, std::uint8_t* output);

}  // namespace gk::crypto
