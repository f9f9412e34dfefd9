#include "crypto/rsa/big_number.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

namespace gk::crypto {
namespace {

magnitude::Division DivideMagnitudes(const CBigNumber& dividend, const CBigNumber& divisor) {
    if (divisor.Magnitude().empty()) throw std::domain_error("Division by zero");
    return magnitude::Divide(dividend.Magnitude(), divisor.Magnitude());
}

}  // namespace

CBigNumber::CBigNumber(Word value) : CBigNumber(Words{value}) {}

CBigNumber::CBigNumber(Words words, bool negative) {
    magnitude::Trim(words);
    if (words.empty()) return;
    m_words = std::make_shared<const Words>(std::move(words));
    m_negative = negative;
}

CBigNumber CBigNumber::FromLittleEndian(ByteSpan bytes) {
    Words words((bytes.size() + sizeof(Word) - 1) / sizeof(Word));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(words.data()));
    return CBigNumber(std::move(words));
}

CBigNumber CBigNumber::FromBigEndian(ByteSpan bytes) {
    return FromLittleEndian(SecretBytes(bytes.rbegin(), bytes.rend()));
}

void CBigNumber::ToLittleEndian(MutableByteSpan bytes) const {
    const WordSpan words = Magnitude();
    const auto* source = reinterpret_cast<const std::uint8_t*>(words.data());
    std::fill(std::copy_n(source, std::min(words.size_bytes(), bytes.size()), bytes.begin()), bytes.end(), 0);
}

std::size_t CBigNumber::BitLength() const {
    return m_words ? m_words->size() * kWordBits - std::countl_zero(m_words->back()) : 0;
}

bool CBigNumber::Bit(std::size_t index) const {
    const WordSpan words = Magnitude();
    return index / kWordBits < words.size() && (words[index / kWordBits] >> (index % kWordBits) & 1) != 0;
}

std::strong_ordering CBigNumber::operator<=>(const CBigNumber& other) const {
    if (m_negative != other.m_negative) return other.m_negative <=> m_negative;
    return m_negative ? magnitude::Compare(other.Magnitude(), Magnitude())
                      : magnitude::Compare(Magnitude(), other.Magnitude());
}

CBigNumber CBigNumber::operator-() const {
    CBigNumber negated = *this;
    negated.m_negative = m_words && !m_negative;
    return negated;
}

CBigNumber CBigNumber::operator+(const CBigNumber& other) const {
    if (m_negative == other.m_negative) return CBigNumber(magnitude::Add(Magnitude(), other.Magnitude()), m_negative);
    if (std::is_lt(magnitude::Compare(Magnitude(), other.Magnitude()))) return other + *this;
    return CBigNumber(magnitude::Subtract(Magnitude(), other.Magnitude()), m_negative);
}

CBigNumber CBigNumber::operator*(const CBigNumber& other) const {
    return CBigNumber(magnitude::Multiply(Magnitude(), other.Magnitude()), m_negative != other.m_negative);
}

CBigNumber CBigNumber::operator/(const CBigNumber& divisor) const {
    return CBigNumber(DivideMagnitudes(*this, divisor).quotient, m_negative != divisor.m_negative);
}

CBigNumber CBigNumber::operator%(const CBigNumber& divisor) const {
    return CBigNumber(DivideMagnitudes(*this, divisor).remainder, m_negative);
}

}  // namespace gk::crypto
