#pragma once

#include <compare>
#include <cstddef>
#include <memory>

#include "crypto/rsa/magnitude.h"
#include "platform/bytes.h"

namespace gk::crypto {

/// A signed integer of any size. Copies share their words, which never change and are wiped with their last owner.
class CBigNumber {
public:
    CBigNumber() = default;
    CBigNumber(Word value);

    /// The words need not be trimmed.
    explicit CBigNumber(Words words, bool negative = false);

    static CBigNumber FromLittleEndian(ByteSpan bytes);
    static CBigNumber FromBigEndian(ByteSpan bytes);

    /// Fills `bytes` with the low end of the magnitude, and with zeros above it.
    void ToLittleEndian(MutableByteSpan bytes) const;

    WordSpan Magnitude() const { return m_words ? WordSpan(*m_words) : WordSpan(); }
    bool IsNegative() const { return m_negative; }
    Word LowWord() const { return m_words ? m_words->front() : 0; }
    std::size_t BitLength() const;

    /// False beyond the top.
    bool Bit(std::size_t index) const;

    std::strong_ordering operator<=>(const CBigNumber& other) const;
    bool operator==(const CBigNumber& other) const { return std::is_eq(*this <=> other); }

    CBigNumber operator-() const;
    CBigNumber operator+(const CBigNumber& other) const;
    CBigNumber operator-(const CBigNumber& other) const { return *this + -other; }
    CBigNumber operator*(const CBigNumber& other) const;
    CBigNumber& operator+=(const CBigNumber& other) { return *this = *this + other; }
    CBigNumber& operator-=(const CBigNumber& other) { return *this = *this - other; }

    /// As for `int`, the quotient is cut towards zero and the remainder has the dividend's sign. A divisor of zero
    /// throws `std::domain_error`.
    CBigNumber operator/(const CBigNumber& divisor) const;
    CBigNumber operator%(const CBigNumber& divisor) const;

private:
    std::shared_ptr<const Words> m_words;  ///< Null for zero.
    bool m_negative = false;               ///< Never set for zero.
};

}  // namespace gk::crypto
