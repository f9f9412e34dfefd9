#pragma once

#include "crypto/rsa/big_number.h"

namespace gk::crypto {

struct RsaPublicKey {
    CBigNumber e;
    CBigNumber n;

    /// Whether the arithmetic is defined for these numbers, and a block has room for any plaintext at all.
    bool IsUsable() const;

    /// plain ^ e mod n.
    CBigNumber Apply(const CBigNumber& plain) const;
};

struct RsaPrivateKey {
    CBigNumber p;  ///< The smaller prime.
    CBigNumber q;
    CBigNumber d;
    CBigNumber u;   ///< The inverse of p modulo q.
    CBigNumber dP;  ///< d mod (p - 1).
    CBigNumber dQ;  ///< d mod (q - 1).

    /// Whether the arithmetic is defined for these numbers. It does not prove that they belong together.
    bool IsUsable() const;

    /// cipher ^ d mod pq, by the Chinese remainder theorem.
    CBigNumber Apply(const CBigNumber& cipher) const;
};

struct RsaKeyPair {
    RsaPublicKey publicKey;
    RsaPrivateKey privateKey;
};

/// The pair made of the next primes from two seeds, which must lie far apart.
RsaKeyPair DeriveKeyPair(const CBigNumber& firstSeed, const CBigNumber& secondSeed);

/// A new pair with a modulus of 1089 to 1104 bits. Throws when the system gives no random bytes.
RsaKeyPair CreateKeyPair();

}  // namespace gk::crypto
