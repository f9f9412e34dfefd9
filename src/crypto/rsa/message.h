#pragma once

#include <cstdint>

#include "crypto/result.h"
#include "crypto/rsa/keys.h"

// An RSA message is the length of its plaintext and the length of a plaintext block, 32 bits each, and then the
// encrypted blocks as little-endian numbers. An encrypted block is as long as the modulus and a plaintext block one
// word shorter; the last one is filled up with bytes of value 1. Nothing is randomised and nothing is authenticated.
//
// With a null output both functions only give the length. They set it only when they succeed.

namespace gk::crypto {

/// The output must not overlap the plaintext.
CryptoResult EncryptMessage(const RsaPublicKey& key, ByteSpan plain, std::uint8_t* output, std::uint32_t& length);

/// The length can be asked without a key, and is never more than the message's own.
CryptoResult DecryptMessage(const RsaPrivateKey& key, ByteSpan message, std::uint8_t* output, std::uint32_t& length);

}  // namespace gk::crypto
