#pragma once

#include "crypto/rsa/big_number.h"

// No argument may be negative. The time that these functions take depends on their arguments.

namespace gk::crypto {

CBigNumber Gcd(CBigNumber x, CBigNumber y);

/// The x below `modulus` for which value * x leaves 1. Throws `std::domain_error` when there is none.
CBigNumber Inverse(const CBigNumber& value, const CBigNumber& modulus);

/// base ^ exponent mod modulus. Throws `std::domain_error` for an even modulus.
CBigNumber Power(const CBigNumber& base, const CBigNumber& exponent, const CBigNumber& modulus);

/// The first number from `start` on that has no small factor and passes Fermat's test to four bases. That is sound for
/// large random starts, not for numbers that someone else has chosen. The sieving primes themselves, up to 1223, are
/// never found.
CBigNumber NextProbablePrime(CBigNumber start);

}  // namespace gk::crypto
