#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

namespace gk::crypto {

using Sha1Digest = std::array<std::uint8_t, 20>;

/// SHA-1 (FIPS 180-1) of a message that comes in pieces.
class CSha1 {
public:
    static Sha1Digest Of(ByteSpan message);

    void Feed(ByteSpan data);

    /// Ends the message. Nothing may be fed afterwards.
    Sha1Digest Finish();

private:
    static constexpr std::size_t kBlockSize = 64;

    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 5> m_state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::uint64_t m_length = 0;                      ///< In bytes.
    std::array<std::uint8_t, kBlockSize> m_block{};  ///< Holds the last `m_length % kBlockSize` of them.
};

}  // namespace gk::crypto
