#include "crypto/rsa/number_theory.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <stdexcept>
#include <utility>

namespace gk::crypto {
namespace {

/// Multiplies modulo an odd number without dividing. It works on residues: x is held as x * R mod modulus, in as many
/// words as the modulus has, where R is the first number that does not fit in them.
class CMontgomery {
public:
    explicit CMontgomery(const CBigNumber& modulus)
        : m_modulus(modulus), m_size(modulus.Magnitude().size()), m_product(2 * m_size) {
        // An odd number is its own inverse in the three lowest bits, and each of Newton's steps doubles them.
        const Word low = modulus.LowWord();
        Word inverse = low;
        while (low * inverse != 1)
            inverse *= 2 - low * inverse;
        m_negatedInverse = -inverse;
    }

    Words ToResidue(const CBigNumber& number) const {
        Words shifted(m_size);
        shifted.insert(shifted.end(), number.Magnitude().begin(), number.Magnitude().end());
        magnitude::Trim(shifted);
        Words residue = magnitude::Divide(shifted, m_modulus.Magnitude()).remainder;
        residue.resize(m_size);
        return residue;
    }

    CBigNumber FromResidue(Words residue) {
        Words one{1};
        one.resize(m_size);
        Multiply(residue, one);
        return CBigNumber(std::move(residue));
    }

    /// residue = residue * factor / R. The two may be the same.
    void Multiply(Words& residue, const Words& factor) {
        const WordSpan modulus = m_modulus.Magnitude();
        std::fill(m_product.begin(), m_product.end(), 0);
        Word overflow = 0;
        for (std::size_t i = 0; i < m_size; ++i) {
            // Adding the right multiple of the modulus clears word i, so that the low half ends as zeros.
            const std::span<Word> window = std::span(m_product).subspan(i);
            DoubleWord top = DoubleWord{overflow} + magnitude::AddProduct(window, residue, factor[i]);
            top += magnitude::AddProduct(window, modulus, window[0] * m_negatedInverse);
            window[m_size] = static_cast<Word>(top);
            overflow = top >> kWordBits;
        }

        // The high half is below twice the modulus.
        const auto high = m_product.begin() + m_size;
        std::copy(high, m_product.end(), residue.begin());
        if (magnitude::SubtractProduct(residue, modulus, 1) > overflow)
            std::copy(high, m_product.end(), residue.begin());
    }

private:
    CBigNumber m_modulus;
    std::size_t m_size;
    Word m_negatedInverse = 0;
    Words m_product;
};

constexpr auto kSmallPrimes = [] {
    std::array<Word, 200> primes{};
    std::array<bool, 1600> composite{};
    std::size_t found = 0;
    for (Word number = 2; found < primes.size(); ++number) {
        if (composite[number]) continue;
        primes[found++] = number;
        for (Word multiple = number; multiple < composite.size(); multiple += number)
            composite[multiple] = true;
    }
    return primes;
}();

constexpr Word kSieveWindow = 2000;

/// Which of the numbers from `start` on have a small factor.
std::bitset<kSieveWindow> Sieve(const CBigNumber& start) {
    std::bitset<kSieveWindow> composite;
    for (const Word prime : kSmallPrimes) {
        const Word first = (prime - (start % prime).LowWord()) % prime;
        for (Word offset = first; offset < kSieveWindow; offset += prime)
            composite.set(offset);
    }
    return composite;
}

bool PassesFermatTest(const CBigNumber& candidate) {
    constexpr std::array<Word, 4> kBases{2, 3, 5, 7};
    return std::all_of(kBases.begin(), kBases.end(),
                       [&](Word base) { return Power(base, candidate - 1, candidate) == 1; });
}

}  // namespace

CBigNumber Gcd(CBigNumber x, CBigNumber y) {
    while (y != 0)
        x = std::exchange(y, x % y);
    return x;
}

CBigNumber Inverse(const CBigNumber& value, const CBigNumber& modulus) {
    // Euclid's algorithm, in which each remainder equals its factor times the value.
    CBigNumber remainder = modulus;
    CBigNumber factor = 0;
    CBigNumber nextRemainder = value;
    CBigNumber nextFactor = 1;
    while (nextRemainder != 0) {
        const CBigNumber quotient = remainder / nextRemainder;
        remainder = std::exchange(nextRemainder, remainder - quotient * nextRemainder);
        factor = std::exchange(nextFactor, factor - quotient * nextFactor);
    }
    if (remainder != 1) throw std::domain_error("The number has no inverse");
    return factor.IsNegative() ? factor + modulus : factor;
}

CBigNumber Power(const CBigNumber& base, const CBigNumber& exponent, const CBigNumber& modulus) {
    if (!modulus.Bit(0)) throw std::domain_error("The modulus is even");

    CMontgomery arithmetic(modulus);
    const Words factor = arithmetic.ToResidue(base);
    Words result = arithmetic.ToResidue(1);
    for (std::size_t bit = exponent.BitLength(); bit-- > 0;) {
        arithmetic.Multiply(result, result);
        if (exponent.Bit(bit)) arithmetic.Multiply(result, factor);
    }
    return arithmetic.FromResidue(std::move(result));
}

CBigNumber NextProbablePrime(CBigNumber start) {
    for (;; start += kSieveWindow) {
        const std::bitset<kSieveWindow> composite = Sieve(start);
        for (Word offset = 0; offset < kSieveWindow; ++offset)
            if (!composite[offset] && PassesFermatTest(start + offset)) return start + offset;
    }
}

}  // namespace gk::crypto
