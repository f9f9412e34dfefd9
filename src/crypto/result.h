#pragma once

#include <cstdint>

namespace gk::crypto {

/// The outcome of a cipher operation. These numbers are the library's own and never travel as a `ResultCode`.
enum class CryptoResult : std::uint32_t {
    Ok = 0,

    /// An unknown mode or padding, a missing buffer or digest context, or no memory or random bytes to be had.
    Failed = 0x1001,
    BadKeyLength = 0x1002,
    BadPadding = 0x1003,
    RaggedPlaintext = 0x1004,   ///< Not whole blocks, and no padding was chosen.
    RaggedCiphertext = 0x1005,  ///< Not whole blocks.

    CannotCreateKeyFile = 0x2001,
    CannotOpenKeyFile = 0x2002,
    CannotWriteKeyFile = 0x2003,
    TruncatedKey = 0x2004,
    BadRsaInput = 0x2008,  ///< Nothing to encrypt, or not a whole message for this key.
    NoRsaKey = 0x200C,     ///< No context, or no usable key of the needed kind in it.
};

}  // namespace gk::crypto
