#include "crypto/rsa/keys.h"

#include <utility>

#include "crypto/rsa/number_theory.h"

namespace gk::crypto {
namespace {

constexpr Word kFirstExponent = 50001;
constexpr std::size_t kSeedSize = 69;

/// Every byte lies in 1 to 254. That fixes the length of the primes, and so the block length of the messages.
CBigNumber RandomSeed() {
    SecretBytes seed(kSeedSize);
    for (std::uint8_t& byte : seed)
        while (byte == 0 || byte == 0xFF)
            FillRandom(AsMutableBytes(byte));
    return CBigNumber::FromBigEndian(seed);
}

}  // namespace

bool RsaPublicKey::IsUsable() const {
    return e != 0 && n.Bit(0) && n.Magnitude().size() > 1;
}

CBigNumber RsaPublicKey::Apply(const CBigNumber& plain) const {
    return Power(plain, e, n);
}

bool RsaPrivateKey::IsUsable() const {
    return p.Bit(0) && q.Bit(0) && u != 0 && dP != 0 && dQ != 0;
}

CBigNumber RsaPrivateKey::Apply(const CBigNumber& cipher) const {
    const CBigNumber moduloP = Power(cipher, dP, p);
    const CBigNumber moduloQ = Power(cipher, dQ, q);
    CBigNumber multiple = (moduloQ - moduloP) * u % q;
    if (multiple.IsNegative()) multiple += q;
    return moduloP + p * multiple;
}

RsaKeyPair DeriveKeyPair(const CBigNumber& firstSeed, const CBigNumber& secondSeed) {
    CBigNumber p = NextProbablePrime(firstSeed);
    CBigNumber q = NextProbablePrime(secondSeed);
    if (p > q) std::swap(p, q);

    const CBigNumber totient = (p - 1) * (q - 1);
    CBigNumber e = kFirstExponent;
    while (Gcd(totient, e) != 1)
        e += 2;
    const CBigNumber d = Inverse(e, totient);
    // Each half is whole before the pair is built, so that a failed step leaves nothing half-made inside it.
    RsaPublicKey publicKey{.e = e, .n = p * q};
    RsaPrivateKey privateKey{.p = p, .q = q, .d = d, .u = Inverse(p, q), .dP = d % (p - 1), .dQ = d % (q - 1)};
    return {.publicKey = std::move(publicKey), .privateKey = std::move(privateKey)};
}

RsaKeyPair CreateKeyPair() {
    return DeriveKeyPair(RandomSeed(), RandomSeed());
}

}  // namespace gk::crypto
