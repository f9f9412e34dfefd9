#include "fingerprint/matching/likeness.h"

#include <algorithm>

#ifdef __x86_64__
#include <immintrin.h>
#endif

#include "fingerprint/matching/lanes.h"

namespace gk::fingerprint {
namespace {

constexpr std::size_t kWords = std::tuple_size_v<decltype(Cylinder::words)>;

/// A candidate's common bits times its scale, and below those its place in the window. As one number, the best is
/// found without branches, and the same one whichever order the candidates are looked at in.
using Rank = std::uint32_t;
constexpr int kIndexBits = 8;
constexpr Rank kIndexMask = (1U << kIndexBits) - 1;
static_assert(2 * kMaxMinutiae + CLikenessFinder::kLanes <= kIndexMask + 1);

/// Where one window's candidates lie in the columns, and the stored feature's scale, by which its common bits with
/// each raise that column's best.
struct Columns {
    const std::uint64_t* words;
    std::size_t columnSize;
    const std::uint32_t* scales;
    std::uint32_t* bests;
    std::uint32_t storedScale;
    std::size_t begin;
    std::size_t size;
};

/// Always inlined, so that it is compiled for the processor that its caller is compiled for.
[[gnu::always_inline]] inline Rank BestRankPortably(const Cylinder& cylinder, const Columns& columns) {
    Rank best = 0;
    for (std::size_t index = 0; index < columns.size; ++index) {
        const std::size_t at = columns.begin + index;
        Rank common = 0;
        for (std::size_t word = 0; word < kWords; ++word) {
            common += __builtin_popcountll(cylinder.words[word] & columns.words[word * columns.columnSize + at]);
        }
        best = std::max(best, common * columns.scales[at] << kIndexBits | static_cast<Rank>(index));
        columns.bests[at] = std::max(columns.bests[at], common * columns.storedScale);
    }
    return best;
}

#ifdef __x86_64__

/// The bits set in each byte.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i CountBitsOfBytes(__m256i bits) {
    const __m256i inNibble = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1,
                                              2, 2, 3, 2, 3, 3, 4);
    const __m256i low = _mm256_set1_epi8(0x0f);
    return _mm256_add_epi8(_mm256_shuffle_epi8(inNibble, _mm256_and_si256(bits, low)),
                           _mm256_shuffle_epi8(inNibble, _mm256_and_si256(_mm256_srli_epi16(bits, 4), low)));
}

/// The common bits of the cylinder with four candidates, one in each 64-bit lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i CommonBitsOfFour(const __m256i* cylinder,
                                                                            const Columns& columns, std::size_t at) {
    static_assert(kWords * 8 * 8 <= 255 * 8, "the counts of a lane's bytes must fit in a byte");
    __m256i counts = _mm256_setzero_si256();
    for (std::size_t word = 0; word < kWords; ++word) {
        const auto* column = reinterpret_cast<const __m256i*>(columns.words + word * columns.columnSize + at);
        counts =
            _mm256_add_epi8(counts, CountBitsOfBytes(_mm256_and_si256(cylinder[word], _mm256_loadu_si256(column))));
    }
    return _mm256_sad_epu8(counts, _mm256_setzero_si256());
}

/// Eight candidates at a time. The processor has no instruction that counts the bits of a vector, so each byte's are
/// looked up by nibble.
[[gnu::target("avx2")]] Rank BestRankWithAvx2(const Cylinder& cylinder, const Columns& columns) {
    __m256i broadcast[kWords];
    for (std::size_t word = 0; word < kWords; ++word) {
        broadcast[word] = _mm256_set1_epi64x(static_cast<long long>(cylinder.words[word]));
    }
    // The two halves come out interleaved, candidates 0, 4, 1, 5, ... of each eight, and are put back in order.
    const __m256i inOrder = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i firstPlaces = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i size = _mm256_set1_epi32(static_cast<int>(columns.size));
    const __m256i storedScale = _mm256_set1_epi32(static_cast<int>(columns.storedScale));
    // Common bits and scales fit in the lower 16 bits of their lanes, with zeros above, so the multiplication of
    // halves that adds each lane's two products gives the exact product in one instruction instead of two.
    static_assert(kWords * 64 < 1 << 15 && kScaleUnit < 1 << 15);
    __m256i best = _mm256_setzero_si256();
    for (std::size_t index = 0; index < columns.size; index += CLikenessFinder::kLanes) {
        const std::size_t at = columns.begin + index;
        const __m256i interleaved =
            _mm256_or_si256(CommonBitsOfFour(broadcast, columns, at),
                            _mm256_slli_epi64(CommonBitsOfFour(broadcast, columns, at + 4), 32));
        const __m256i common = _mm256_permutevar8x32_epi32(interleaved, inOrder);
        const __m256i scale = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.scales + at));
        const __m256i places = _mm256_add_epi32(firstPlaces, _mm256_set1_epi32(static_cast<int>(index)));
        // Candidates past the window's end are its neighbours', not its own.
        const __m256i isOwn = _mm256_cmpgt_epi32(size, places);
        const __m256i rank = _mm256_or_si256(_mm256_slli_epi32(_mm256_madd_epi16(common, scale), kIndexBits), places);
        best = _mm256_max_epu32(best, _mm256_and_si256(rank, isOwn));
        auto* bests = reinterpret_cast<__m256i*>(columns.bests + at);
        const __m256i byStored = _mm256_and_si256(_mm256_madd_epi16(common, storedScale), isOwn);
        _mm256_storeu_si256(bests, _mm256_max_epu32(_mm256_loadu_si256(bests), byStored));
    }
    const __m128i half = _mm_max_epu32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    const __m128i quarter = _mm_max_epu32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
    return static_cast<Rank>(_mm_cvtsi128_si32(_mm_max_epu32(quarter, _mm_shuffle_epi32(quarter, 1))));
}
#endif

/// Where a stored template's features are written, with the probe's columns.
struct Collection {
    const PreparedTemplate& stored;
    std::size_t first;
    std::size_t step;
    const std::uint64_t* words;
    std::size_t columnSize;
    const std::uint32_t* scales;
    const std::array<CLikenessFinder::Window, kFullTurn>& windows;
    std::size_t probeSize;
    Likeness* found;
    std::uint32_t* bests;
};

/// The kernel that finds a stored feature's best candidate, for each of the instructions.
template <Instructions>
constexpr auto kBestRank = BestRankPortably;

#ifdef __x86_64__
template <>
constexpr auto kBestRank<Instructions::Avx2> = BestRankWithAvx2;
#endif

/// Finds the best partner of each stored feature that it is given; returns how many have one.
struct CollectBest {
    using Arguments = Collection;
    using Result = std::size_t;
    static constexpr Instructions kCompiledFor[] = {Instructions::Avx2, Instructions::Popcount};

    template <Instructions kInstructions>
    [[gnu::always_inline]] static std::size_t Run(const Collection& to) {
        std::size_t count = 0;
        for (std::size_t index = to.first; index < to.stored.features.size() && index < kMaxMinutiae;
             index += to.step) {
            const Feature& feature = to.stored.features[index];
            const CLikenessFinder::Window window = to.windows[feature.minutia.direction];
            const Rank rank = kBestRank<kInstructions>(feature.cylinder, {.words = to.words,
                                                                          .columnSize = to.columnSize,
                                                                          .scales = to.scales,
                                                                          .bests = to.bests,
                                                                          .storedScale = feature.scale,
                                                                          .begin = window.begin,
                                                                          .size = window.size});
            const Rank weight = rank >> kIndexBits;
            if (weight == 0) continue;
            to.found[count++] = {
                .similarity = weight * (feature.scale / Square(kScaleUnit)),
                .probe = static_cast<std::uint8_t>((window.begin + (rank & kIndexMask)) % to.probeSize),
                .stored = static_cast<std::uint8_t>(index)};
        }
        return count;
    }
};

using CCollect = CKernel<CollectBest>;

}  // namespace

CLikenessFinder::CLikenessFinder(const PreparedTemplate& probe)
    : m_probeSize(probe.features.size()), m_columnSize(2 * m_probeSize + kLanes) {
    m_words.resize(kWords * m_columnSize);
    m_scales.resize(m_columnSize);
    for (std::size_t at = 0; at < 2 * m_probeSize; ++at) {
        const Feature& feature = probe.features[at % m_probeSize];
        for (std::size_t word = 0; word < kWords; ++word) {
            m_words[word * m_columnSize + at] = feature.cylinder.words[word];
        }
        m_scales[at] = feature.scale;
    }
    for (int direction = 0; direction < kFullTurn; ++direction) {
        const auto lowest = static_cast<Angle>(direction - kMaxPartnerTurn);
        for (const Feature& feature : probe.features) {
            m_windows[direction].begin += feature.minutia.direction < lowest;
            m_windows[direction].size += AngleBetween(feature.minutia.direction, direction) <= kMaxPartnerTurn;
        }
    }
}

template <class Run>
std::size_t CLikenessFinder::CollectWith(Run run, const PreparedTemplate& stored, Share share,
                                         std::span<Likeness> found, ColumnBests& ofProbe) const {
    return run({.stored = stored,
                .first = share.first,
                .step = share.step,
                .words = m_words.data(),
                .columnSize = m_columnSize,
                .scales = m_scales.data(),
                .windows = m_windows,
                .probeSize = m_probeSize,
                .found = found.data(),
                .bests = ofProbe.data()});
}

std::size_t CLikenessFinder::Collect(const PreparedTemplate& stored, Share share, std::span<Likeness> found,
                                     ColumnBests& ofProbe) const {
    return CollectWith(CCollect::Run, stored, share, found, ofProbe);
}

std::size_t CLikenessFinder::CollectPortably(const PreparedTemplate& stored, Share share, std::span<Likeness> found,
                                             ColumnBests& ofProbe) const {
    return CollectWith(CCollect::RunPortably, stored, share, found, ofProbe);
}

BestLikenesses CLikenessFinder::Bests(std::span<const Likeness> likenesses, const ColumnBests& ofProbe) const {
    BestLikenesses best;
    for (const Likeness& likeness : likenesses) {
        best.ofStored[likeness.stored] = likeness.similarity;
    }
    // Each feature has two columns. Its common bits with a stored feature times both scales, as exact integers, make
    // one rounding whichever scale is multiplied in last, so the similarity is the same to the bit as `SimilarityTo`.
    for (std::size_t index = 0; index < m_probeSize; ++index) {
        const std::uint32_t most = std::max(ofProbe[index], ofProbe[index + m_probeSize]);
        best.ofProbe[index] = static_cast<float>(most) * (m_scales[index] / Square(kScaleUnit));
    }
    return best;
}

BestLikenesses BestOfEach(const PreparedTemplate& probe, const PreparedTemplate& stored) {
    BestLikenesses best;
    for (std::size_t inStored = 0; inStored < stored.features.size() && inStored < kMaxMinutiae; ++inStored) {
        const Feature& feature = stored.features[inStored];
        for (std::size_t inProbe = 0; inProbe < probe.features.size() && inProbe < kMaxMinutiae; ++inProbe) {
            const Feature& candidate = probe.features[inProbe];
            if (AngleBetween(candidate.minutia.direction, feature.minutia.direction) > kMaxPartnerTurn) continue;
            const float similarity = candidate.SimilarityTo(feature);
            best.ofStored[inStored] = std::max(best.ofStored[inStored], similarity);
            best.ofProbe[inProbe] = std::max(best.ofProbe[inProbe], similarity);
        }
    }
    return best;
}

std::span<Likeness> KeepBest(std::span<Likeness> likenesses, std::size_t limit) {
    // Each stored feature has one pair at most, so that breaks ties between equal similarities.
    const auto isBetter = [](const Likeness& a, const Likeness& b) {
        return a.similarity > b.similarity || (a.similarity == b.similarity && a.stored < b.stored);
    };
    if (likenesses.size() > limit) {
        std::ranges::nth_element(likenesses, likenesses.begin() + static_cast<std::ptrdiff_t>(limit), isBetter);
        likenesses = likenesses.first(limit);
    }
    std::ranges::sort(likenesses, isBetter);
    return likenesses;
}

}  // namespace gk::fingerprint
