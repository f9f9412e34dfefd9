#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/bytes.h"

// DES as FIPS 46-3 defines it, each block on its own. It is weak, and it is what the terminals speak.

namespace gk::msg {

inline constexpr std::size_t kDesBlockSize = 8;

enum class DesDirection { Decipher = 0, Encipher = 1 };

/// A key with its schedule. It never changes, so any number of threads may use it.
class CDesKey {
public:
    /// The 48 bits of a round's key, six for each S-box.
    using RoundKey = std::array<std::uint8_t, 8>;

    explicit CDesKey(const std::array<std::uint8_t, kDesBlockSize>& key);

    /// From the 16 hexadecimal digits of the link key's setting. Nothing for any other text.
    static std::optional<CDesKey> FromHex(std::string_view digits);

    const std::array<RoundKey, 16>& RoundKeys() const { return m_roundKeys; }

private:
    std::array<RoundKey, 16> m_roundKeys{};
};

void DesProcessBlock(std::span<std::uint8_t, kDesBlockSize> block, const CDesKey& key, DesDirection direction);

/// The plain length as a 32-bit number, then the enciphered blocks, the last one completed with zeros.
Bytes DesEncryptBuffer(ByteSpan plain, const CDesKey& key);

/// Empty unless the buffer is a length followed by whole blocks that hold at least that many bytes.
Bytes DesDecryptBuffer(ByteSpan buffer, const CDesKey& key);

}  // namespace gk::msg
