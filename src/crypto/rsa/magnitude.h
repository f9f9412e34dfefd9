#pragma once

#include <compare>
#include <cstdint>
#include <span>

#include "crypto/secret.h"

// Unsigned arithmetic on arrays of words, least significant first. A magnitude is trimmed: its top word is never 0, so
// zero has no words. Arguments must be trimmed, and results are.

namespace gk::crypto {

using Word = std::uint32_t;
using DoubleWord = std::uint64_t;
using Words = SecretVector<Word>;
using WordSpan = std::span<const Word>;

inline constexpr unsigned kWordBits = 32;

namespace magnitude {

struct Division {
    Words quotient;
    Words remainder;
};

void Trim(Words& words);

std::strong_ordering Compare(WordSpan a, WordSpan b);
Words Add(WordSpan a, WordSpan b);

/// `a` must not be less than `b`.
Words Subtract(WordSpan a, WordSpan b);

Words Multiply(WordSpan a, WordSpan b);

/// The divisor must not be zero.
Division Divide(WordSpan dividend, WordSpan divisor);

/// Adds `words` times `factor` to the first `words.size()` words of `sum`, and returns the word that is carried out.
/// Neither needs to be trimmed.
Word AddProduct(std::span<Word> sum, WordSpan words, Word factor);

/// The same for subtraction: returns the word that is still owed.
Word SubtractProduct(std::span<Word> difference, WordSpan words, Word factor);

}  // namespace magnitude
}  // namespace gk::crypto
