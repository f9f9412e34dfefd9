#include "crypto/aes/block_cipher.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "crypto/secret.h"

// A column of the state is one word, with row 0 in its lowest byte.

namespace gk::crypto {
namespace {

using ByteTable = std::array<std::uint8_t, 256>;
using ColumnTable = std::array<std::uint32_t, 256>;
using State = std::array<std::uint32_t, 4>;

/// Everything that tells the cipher from its inverse.
struct RoundTables {
    ByteTable box;
    std::array<ColumnTable, 4> mixed;  ///< By row: what a byte adds to its column once substituted and mixed.
    std::size_t shift;                 ///< Row r is taken from the column r * shift further on.
};

/// The product in GF(2^8).
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    constexpr unsigned kPolynomial = 0x11B;
    unsigned product = 0;
    for (unsigned term = a; b != 0; b >>= 1) {
        if (b & 1) product ^= term;
        term = (term << 1) ^ (term & 0x80 ? kPolynomial : 0);
    }
    return product;
}

constexpr ByteTable MakeBox() {
    constexpr std::uint8_t kGenerator = 3;
    constexpr std::uint8_t kAffineConstant = 0x63;
    constexpr std::size_t kOrder = 255;

    ByteTable powers{1};
    for (std::size_t i = 1; i <= kOrder; ++i)
        powers[i] = Multiply(powers[i - 1], kGenerator);

    ByteTable box{kAffineConstant};
    for (std::size_t i = 0; i < kOrder; ++i) {
        const std::uint8_t inverse = powers[kOrder - i];
        box[powers[i]] = inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^ std::rotl(inverse, 3) ^
                         std::rotl(inverse, 4) ^ kAffineConstant;
    }
    return box;
}

constexpr ByteTable Invert(const ByteTable& box) {
    ByteTable inverse{};
    for (std::size_t i = 0; i < box.size(); ++i)
        inverse[box[i]] = i;
    return inverse;
}

constexpr RoundTables MakeTables(const ByteTable& box, std::array<std::uint8_t, 4> mix, std::size_t shift) {
    RoundTables tables{.box = box, .mixed = {}, .shift = shift};
    for (std::size_t i = 0; i < box.size(); ++i) {
        std::uint32_t column = 0;
        for (int row = 0; row < 4; ++row)
            column |= std::uint32_t{Multiply(box[i], mix[row])} << (8 * row);
        for (int row = 0; row < 4; ++row)
            tables.mixed[row][i] = std::rotl(column, 8 * row);
    }
    return tables;
}

constexpr RoundTables kForward = MakeTables(MakeBox(), {0x02, 0x01, 0x01, 0x03}, 1);
constexpr RoundTables kInverse = MakeTables(Invert(kForward.box), {0x0E, 0x09, 0x0D, 0x0B}, 3);

std::uint8_t Row(std::uint32_t column, int row) {
    return column >> (8 * row);
}

std::uint32_t Substitute(const RoundTables& tables, std::uint32_t column) {
    const auto byte = [&](int row) { return std::uint32_t{tables.box[Row(column, row)]} << (8 * row); };
    return byte(0) | byte(1) | byte(2) | byte(3);
}

std::uint32_t SubstituteAndMix(const RoundTables& tables, std::uint32_t column) {
    const auto share = [&](int row) { return tables.mixed[row][Row(column, row)]; };
    return share(0) ^ share(1) ^ share(2) ^ share(3);
}

/// One round. The tables are a template argument so that the row shifts become constants.
template <const RoundTables& tables, auto transformColumn>
State Round(const State& state, const std::uint32_t* key) {
    const auto column = [&](std::size_t index) {
        const auto byte = [&](int row) { return state[(index + row * tables.shift) % 4] & (0xFFU << (8 * row)); };
        return transformColumn(tables, byte(0) | byte(1) | byte(2) | byte(3)) ^ key[index];
    };
    return {column(0), column(1), column(2), column(3)};
}

template <const RoundTables& tables>
[[gnu::flatten]] AesBlock RunRounds(const AesBlock& block, const std::uint32_t* key, std::size_t rounds) {
    auto state = std::bit_cast<State>(block);
    for (std::uint32_t& column : state)
        column ^= *key++;
    for (std::size_t round = 1; round < rounds; ++round, key += state.size())
        state = Round<tables, SubstituteAndMix>(state, key);
    return std::bit_cast<AesBlock>(Round<tables, Substitute>(state, key));
}

}  // namespace

bool CAesBlockCipher::AcceptsKey(ByteSpan key) {
    return key.size() == 16 || key.size() == 24 || key.size() == 32;
}

CAesBlockCipher::CAesBlockCipher(ByteSpan key, AesDirection direction)
    : m_direction(direction), m_rounds(key.size() / sizeof(std::uint32_t) + 6) {
    ExpandKey(key);
    if (direction == AesDirection::Decrypt) InvertSchedule();
}

CAesBlockCipher::~CAesBlockCipher() {
    Wipe(m_schedule.data(), sizeof m_schedule);
}

AesBlock CAesBlockCipher::Transform(const AesBlock& block) const {
    return m_direction == AesDirection::Encrypt ? RunRounds<kForward>(block, m_schedule.data(), m_rounds)
                                                : RunRounds<kInverse>(block, m_schedule.data(), m_rounds);
}

void CAesBlockCipher::ExpandKey(ByteSpan key) {
    const std::size_t keyWords = key.size() / sizeof(std::uint32_t);
    std::memcpy(m_schedule.data(), key.data(), key.size());

    std::uint8_t roundConstant = 1;
    for (std::size_t i = keyWords; i < (m_rounds + 1) * kColumns; ++i) {
        std::uint32_t word = m_schedule[i - 1];
        if (i % keyWords == 0) {
            word = Substitute(kForward, std::rotr(word, 8)) ^ roundConstant;
            roundConstant = Multiply(roundConstant, 2);
        } else if (keyWords == 8 && i % keyWords == 4) {
            word = Substitute(kForward, word);
        }
        m_schedule[i] = m_schedule[i - keyWords] ^ word;
    }
}

// The schedule of the equivalent inverse cipher, whose rounds have the same form as the forward ones.
void CAesBlockCipher::InvertSchedule() {
    const auto roundKey = [&](std::size_t round) { return m_schedule.begin() + round * kColumns; };
    for (std::size_t round = 0; round < m_rounds / 2; ++round)
        std::swap_ranges(roundKey(round), roundKey(round + 1), roundKey(m_rounds - round));

    // The two substitutions cancel, which leaves the inverse mix alone.
    std::transform(roundKey(1), roundKey(m_rounds), roundKey(1),
                   [](std::uint32_t word) { return SubstituteAndMix(kInverse, Substitute(kForward, word)); });
}

}  // namespace gk::crypto
