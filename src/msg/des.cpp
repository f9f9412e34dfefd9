#include "msg/des.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace gk::msg {
namespace {

// The standard's tables. A permutation lists, from the highest output bit down, the input bit that goes there; bit 1
// is the highest.
// clang-format off
constexpr std::array<std::uint8_t, 64> kInitialPermutation = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17,  9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::array<std::uint8_t, 32> kRoundPermutation = {
    16, 7, 20, 21, 29, 12, 28, 17,  1, 15, 23, 26,  5, 18, 31, 10,
     2, 8, 24, 14, 32, 27,  3,  9, 19, 13, 30,  6, 22, 11,  4, 25};

constexpr std::array<std::uint8_t, 56> kPermutedChoice1 = {
    57, 49, 41, 33, 25, 17,  9,  1, 58, 50, 42, 34, 26, 18,
    10,  2, 59, 51, 43, 35, 27, 19, 11,  3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,  7, 62, 54, 46, 38, 30, 22,
    14,  6, 61, 53, 45, 37, 29, 21, 13,  5, 28, 20, 12,  4};

constexpr std::array<std::uint8_t, 48> kPermutedChoice2 = {
    14, 17, 11, 24,  1,  5,  3, 28, 15,  6, 21, 10,
    23, 19, 12,  4, 26,  8, 16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::array<int, 16> kKeyRotations = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kSBoxes[8][4][16] = {
    {{14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7},
     { 0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8},
     { 4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0},
     {15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13}},
    {{15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10},
     { 3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5},
     { 0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15},
     {13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9}},
    {{10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8},
     {13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1},
     {13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7},
     { 1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12}},
    {{ 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15},
     {13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9},
     {10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4},
     { 3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14}},
    {{ 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9},
     {14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6},
     { 4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14},
     {11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3}},
    {{12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11},
     {10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8},
     { 9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6},
     { 4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13}},
    {{ 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1},
     {13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6},
     { 1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2},
     { 6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12}},
    {{13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7},
     { 1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2},
     { 7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8},
     { 2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11}}};
// clang-format on

constexpr std::uint32_t kSixBits = 0x3F;

constexpr std::uint64_t Permute(std::uint64_t input, int inputBits, std::span<const std::uint8_t> permutation) {
    std::uint64_t output = 0;
    for (const int bit : permutation) {
        output = output << 1 | (input >> (inputBits - bit) & 1);
    }
    return output;
}

/// A permutation of a whole block, worked out beforehand for every value of each of its 16 nibbles.
class CBlockPermutation {
public:
    constexpr CBlockPermutation(const std::array<std::uint8_t, 64>& permutation, bool inverse) {
        for (int place = 0; place < 64; ++place) {
            int from = 64 - permutation[place];
            int to = 63 - place;
            if (inverse) std::swap(from, to);
            for (std::uint64_t value = 0; value < 16; ++value) {
                m_outputs[from / 4][value] |= (value >> from % 4 & 1) << to;
            }
        }
    }

    std::uint64_t operator()(std::uint64_t block) const {
        std::uint64_t output = 0;
        for (const auto& outputs : m_outputs) {
            output |= outputs[block & 0xF];
            block >>= 4;
        }
        return output;
    }

private:
    std::array<std::array<std::uint64_t, 16>, 16> m_outputs{};
};

constexpr CBlockPermutation kInitial(kInitialPermutation, false);
constexpr CBlockPermutation kFinal(kInitialPermutation, true);

/// For each S-box and each of its inputs, its output after the round's permutation.
constexpr auto kPermutedSBoxes = [] {
    std::array<std::array<std::uint32_t, 64>, 8> outputs{};
    for (int box = 0; box < 8; ++box) {
        for (int input = 0; input < 64; ++input) {
            const std::uint64_t nibble = kSBoxes[box][(input >> 4 & 2) | (input & 1)][input >> 1 & 0xF];
            outputs[box][input] = static_cast<std::uint32_t>(Permute(nibble << (28 - 4 * box), 32, kRoundPermutation));
        }
    }
    return outputs;
}();

std::uint32_t Feistel(std::uint32_t half, const CDesKey::RoundKey& key) {
    std::uint32_t output = 0;
    for (int box = 0; box < 8; ++box) {
        // The expansion gives each box its own four bits and their two neighbours.
        output |= kPermutedSBoxes[box][(std::rotl(half, 4 * box + 5) ^ key[box]) & kSixBits];
    }
    return output;
}

std::uint64_t BigEndian(std::span<const std::uint8_t, kDesBlockSize> bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

void ProcessBlocks(MutableByteSpan blocks, const CDesKey& key, DesDirection direction) {
    for (; !blocks.empty(); blocks = blocks.subspan(kDesBlockSize)) {
        DesProcessBlock(blocks.first<kDesBlockSize>(), key, direction);
    }
}

}  // namespace

CDesKey::CDesKey(const std::array<std::uint8_t, kDesBlockSize>& key) {
    constexpr int kHalfBits = 28;
    constexpr std::uint64_t kHalfMask = (1 << kHalfBits) - 1;
    const std::uint64_t chosen = Permute(BigEndian(key), 64, kPermutedChoice1);
    std::array<std::uint64_t, 2> halves = {chosen >> kHalfBits, chosen & kHalfMask};

    for (std::size_t round = 0; round < m_roundKeys.size(); ++round) {
        for (std::uint64_t& half : halves) {
            half = (half << kKeyRotations[round] | half >> (kHalfBits - kKeyRotations[round])) & kHalfMask;
        }
        const std::uint64_t bits = Permute(halves[0] << kHalfBits | halves[1], 2 * kHalfBits, kPermutedChoice2);
        for (int box = 0; box < 8; ++box) {
            m_roundKeys[round][box] = bits >> (42 - 6 * box) & kSixBits;
        }
    }
}

std::optional<CDesKey> CDesKey::FromHex(std::string_view digits) {
    const std::optional<Bytes> bytes = platform::FromHex(digits);
    if (!bytes || bytes->size() != kDesBlockSize) return std::nullopt;
    return CDesKey(ReadPaddedRecord<std::array<std::uint8_t, kDesBlockSize>>(*bytes));
}

void DesProcessBlock(std::span<std::uint8_t, kDesBlockSize> block, const CDesKey& key, DesDirection direction) {
    const std::uint64_t permuted = kInitial(BigEndian(block));
    auto left = static_cast<std::uint32_t>(permuted >> 32);
    auto right = static_cast<std::uint32_t>(permuted);

    const auto& keys = key.RoundKeys();
    for (std::size_t round = 0; round < keys.size(); ++round) {
        left ^= Feistel(right, keys[direction == DesDirection::Encipher ? round : keys.size() - 1 - round]);
        std::swap(left, right);
    }

    const std::uint64_t result = kFinal(std::uint64_t{right} << 32 | left);
    std::ranges::reverse_copy(AsBytes(result), block.begin());
}

Bytes DesEncryptBuffer(ByteSpan plain, const CDesKey& key) {
    const auto length = static_cast<std::uint32_t>(plain.size());
    Bytes buffer(sizeof length + (plain.size() + kDesBlockSize - 1) / kDesBlockSize * kDesBlockSize);
    const MutableByteSpan blocks = MutableByteSpan(buffer).subspan(sizeof length);
    std::ranges::copy(AsBytes(length), buffer.begin());
    std::ranges::copy(plain, blocks.begin());
    ProcessBlocks(blocks, key, DesDirection::Encipher);
    return buffer;
}

Bytes DesDecryptBuffer(ByteSpan buffer, const CDesKey& key) {
    const std::optional<std::uint32_t> length = ReadRecord<std::uint32_t>(buffer);
    if (!length) return {};
    const ByteSpan blocks = buffer.subspan(sizeof *length);
    if (blocks.size() % kDesBlockSize != 0 || *length > blocks.size()) return {};

    Bytes plain(blocks.begin(), blocks.end());
    ProcessBlocks(plain, key, DesDirection::Decipher);
    plain.resize(*length);
    return plain;
}

}  // namespace gk::msg
