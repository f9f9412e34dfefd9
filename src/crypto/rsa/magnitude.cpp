#include "crypto/rsa/magnitude.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace gk::crypto::magnitude {
namespace {

constexpr DoubleWord kLargestWord = std::numeric_limits<Word>::max();

DoubleWord Join(Word high, Word low) {
    return DoubleWord{high} << kWordBits | low;
}

/// The product, one word longer than `words` even when that word is 0.
Words Scale(WordSpan words, Word factor) {
    Words product(words.size() + 1);
    product.back() = AddProduct(product, words, factor);
    return product;
}

Division DivideByWord(WordSpan dividend, Word divisor) {
    Words quotient(dividend.size());
    Word remainder = 0;
    for (std::size_t i = dividend.size(); i-- > 0;) {
        const DoubleWord part = Join(remainder, dividend[i]);
        quotient[i] = part / divisor;
        remainder = part % divisor;
    }
    Trim(quotient);
    return {std::move(quotient), remainder == 0 ? Words() : Words{remainder}};
}

/// One step of long division: takes as many divisors out of `window` as fit, and returns how many. The window is one
/// word longer than the divisor, whose top bit is set; that keeps the guess from the top words at most 2 too large.
Word TakeQuotientWord(std::span<Word> window, WordSpan divisor) {
    const std::size_t top = divisor.size();
    Word guess = std::min(Join(window[top], window[top - 1]) / divisor.back(), kLargestWord);
    std::int64_t excess = std::int64_t{window[top]} - SubtractProduct(window, divisor, guess);
    for (; excess < 0; --guess)
        excess += AddProduct(window, divisor, 1);
    window[top] = 0;
    return guess;
}

}  // namespace

void Trim(Words& words) {
    while (!words.empty() && words.back() == 0)
        words.pop_back();
}

std::strong_ordering Compare(WordSpan a, WordSpan b) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    return std::lexicographical_compare_three_way(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

Words Add(WordSpan a, WordSpan b) {
    Words sum(std::max(a.size(), b.size()) + 1);
    std::copy(a.begin(), a.end(), sum.begin());
    Word carry = AddProduct(sum, b, 1);
    for (std::size_t i = b.size(); carry != 0; ++i)
        carry = ++sum[i] == 0;
    Trim(sum);
    return sum;
}

Words Subtract(WordSpan a, WordSpan b) {
    Words difference(a.begin(), a.end());
    Word borrow = SubtractProduct(difference, b, 1);
    for (std::size_t i = b.size(); borrow != 0; ++i)
        borrow = difference[i]-- == 0;
    Trim(difference);
    return difference;
}

Words Multiply(WordSpan a, WordSpan b) {
    Words product(a.size() + b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        product[i + a.size()] = AddProduct(std::span(product).subspan(i), a, b[i]);
    Trim(product);
    return product;
}

Division Divide(WordSpan dividend, WordSpan divisor) {
    if (std::is_lt(Compare(dividend, divisor))) return {{}, Words(dividend.begin(), dividend.end())};
    if (divisor.size() == 1) return DivideByWord(dividend, divisor[0]);

    const Word scale = Word{1} << std::countl_zero(divisor.back());
    Words rest = Scale(dividend, scale);
    Words scaledDivisor = Scale(divisor, scale);
    Trim(scaledDivisor);

    Words quotient(rest.size() - divisor.size());
    for (std::size_t i = quotient.size(); i-- > 0;)
        quotient[i] = TakeQuotientWord(std::span(rest).subspan(i, divisor.size() + 1), scaledDivisor);
    Trim(quotient);
    return {std::move(quotient), DivideByWord(rest, scale).quotient};
}

Word AddProduct(std::span<Word> sum, WordSpan words, Word factor) {
    Word carry = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const DoubleWord total = DoubleWord{words[i]} * factor + sum[i] + carry;
        sum[i] = static_cast<Word>(total);
        carry = total >> kWordBits;
    }
    return carry;
}

Word SubtractProduct(std::span<Word> difference, WordSpan words, Word factor) {
    Word borrow = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const DoubleWord owed = DoubleWord{words[i]} * factor + borrow;
        const auto low = static_cast<Word>(owed);
        borrow = (owed >> kWordBits) + (difference[i] < low);
        difference[i] -= low;
    }
    return borrow;
}

}  // namespace gk::crypto::magnitude
