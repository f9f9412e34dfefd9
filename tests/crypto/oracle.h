#pragma once

#include <memory>
#include <random>

#include <openssl/bn.h>

#include "platform/bytes.h"

namespace gk::crypto {

inline Bytes Hex(std::string_view digits) {
    return FromHex(digits).value();
}

/// The same bytes in every run.
inline Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes)
        byte = random();
    return bytes;
}

using OracleNumber = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

/// OpenSSL's form of a little-endian number.
inline OracleNumber OracleNumberOf(ByteSpan bytes = {}) {
    return {BN_lebin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), BN_free};
}

inline BN_CTX* OracleScratch() {
    static const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> scratch(BN_CTX_new(), BN_CTX_free);
    return scratch.get();
}

}  // namespace gk::crypto
