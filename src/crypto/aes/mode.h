#pragma once

#include <cstddef>
#include <cstdint>

namespace gk::crypto {

inline constexpr std::size_t kAesBlockSize = 16;

enum class AesDirection : std::uint32_t { Encrypt = 0, Decrypt = 1 };

/// CFB feeds back whole blocks.
enum class AesMode : std::uint32_t { Ecb = 1, Cbc = 2, Ofb = 3, Cfb = 4 };

/// Only ECB and CBC look at it.
enum class AesPadding : std::uint32_t {
    None = 1,
    Block = 2,  ///< Always adds k bytes of value k, 1 to 16 of them.
};

}  // namespace gk::crypto
