#include "crypto/sha1.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <endian.h>

namespace gk::crypto {
namespace {

constexpr std::size_t kSteps = 80;
constexpr std::size_t kStepsPerStage = 20;

/// The function of a step, plus its constant.
std::uint32_t Mix(std::size_t step, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    switch (step / kStepsPerStage) {
        case 0: return ((b & c) | (~b & d)) + 0x5A827999;
        case 1: return (b ^ c ^ d) + 0x6ED9EBA1;
        case 2: return ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDC;
        default: return (b ^ c ^ d) + 0xCA62C1D6;
    }
}

}  // namespace

Sha1Digest CSha1::Of(ByteSpan message) {
    CSha1 hash;
    hash.Feed(message);
    return hash.Finish();
}

void CSha1::Feed(ByteSpan data) {
    while (!data.empty()) {
        const std::size_t waiting = m_length % kBlockSize;
        const std::size_t taken = std::min(data.size(), kBlockSize - waiting);
        if (taken == kBlockSize) {
            Compress(data.data());
        } else {
            std::copy_n(data.begin(), taken, m_block.begin() + waiting);
            if (waiting + taken == kBlockSize) Compress(m_block.data());
        }
        m_length += taken;
        data = data.subspan(taken);
    }
}

Sha1Digest CSha1::Finish() {
    static constexpr std::array<std::uint8_t, kBlockSize> kPadding{0x80};
    const std::uint64_t bitCount = htobe64(m_length * 8);
    Feed(ByteSpan(kPadding).first(kBlockSize - (m_length + sizeof bitCount) % kBlockSize));
    Feed(AsBytes(bitCount));

    auto words = m_state;
    for (std::uint32_t& word : words)
        word = htobe32(word);
    return std::bit_cast<Sha1Digest>(words);
}

void CSha1::Compress(const std::uint8_t* block) {
    // A step needs only the sixteen latest words of the schedule.
    std::array<std::uint32_t, kBlockSize / sizeof(std::uint32_t)> words;
    std::memcpy(words.data(), block, kBlockSize);
    const auto word = [&](std::size_t step) -> std::uint32_t& { return words[step % words.size()]; };

    auto [a, b, c, d, e] = m_state;
#pragma GCC unroll 80
    for (std::size_t step = 0; step < kSteps; ++step) {
        word(step) = step < words.size() ? be32toh(word(step))
                                         : std::rotl(word(step - 3) ^ word(step - 8) ^ word(step - 14) ^ word(step), 1);
        const std::uint32_t next = std::rotl(a, 5) + Mix(step, b, c, d) + e + word(step);
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    m_state = {m_state[0] + a, m_state[1] + b, m_state[2] + c, m_state[3] + d, m_state[4] + e};
}

}  // namespace gk::crypto
