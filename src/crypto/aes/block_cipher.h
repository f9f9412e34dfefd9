#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "crypto/aes/mode.h"
#include "platform/bytes.h"

namespace gk::crypto {

using AesBlock = std::array<std::uint8_t, kAesBlockSize>;

/// AES (FIPS-197) on single blocks, under one key and in one direction. The rounds look up tables, so their timing is
/// not hidden from other programs on the same processor.
class CAesBlockCipher {
public:
    /// 16, 24 or 32 bytes.
    static bool AcceptsKey(ByteSpan key);

    /// The key must be one that `AcceptsKey`.
    CAesBlockCipher(ByteSpan key, AesDirection direction);
    CAesBlockCipher(const CAesBlockCipher&) = delete;
    CAesBlockCipher& operator=(const CAesBlockCipher&) = delete;
    ~CAesBlockCipher();

    AesBlock Transform(const AesBlock& block) const;

private:
    static constexpr std::size_t kMostRounds = 14;
    static constexpr std::size_t kColumns = 4;

    void ExpandKey(ByteSpan key);
    void InvertSchedule();

    AesDirection m_direction;
    std::size_t m_rounds;
    std::array<std::uint32_t, (kMostRounds + 1) * kColumns> m_schedule{};
};

}  // namespace gk::crypto
