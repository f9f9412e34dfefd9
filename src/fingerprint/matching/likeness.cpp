#include "fingerprint/matching/likeness.h"

#include <algorithm>
#include <span>

namespace gk::fingerprint {
namespace {

/// 60 degrees, and a little for the error of a direction.
constexpr int kMaxTurn = 46;

/// A candidate's common bits times its scale, and below those its index. As one number, the best is found without
/// branches.
using Rank = std::uint32_t;
constexpr int kIndexBits = 8;
constexpr Rank kIndexMask = (1U << kIndexBits) - 1;

[[gnu::always_inline]] inline Rank BestRankPortably(const Cylinder& cylinder, std::span<const Feature> candidates) {
    Rank best = 0;
    Rank index = 0;
    for (const Feature& candidate : candidates) {
        const Rank weight = cylinder.CommonBits(candidate.cylinder) * candidate.scale;
        best = std::max(best, weight << kIndexBits | index++);
    }
    return best;
}

#ifdef __x86_64__
/// Not every processor has the instruction, so only this function is compiled to use it.
[[gnu::target("popcnt")]] Rank BestRankWithPopcount(const Cylinder& cylinder, std::span<const Feature> candidates) {
    return BestRankPortably(cylinder, candidates);
}
#endif

Rank BestRank(const Cylinder& cylinder, std::span<const Feature> candidates) {
#ifdef __x86_64__
    if (__builtin_cpu_supports("popcnt")) return BestRankWithPopcount(cylinder, candidates);
#endif
    return BestRankPortably(cylinder, candidates);
}

}  // namespace

CLikenessFinder::CLikenessFinder(const PreparedTemplate& probe) : m_ring(probe.features) {
    m_ring.insert(m_ring.end(), probe.features.begin(), probe.features.end());
    for (int direction = 0; direction < kFullTurn; ++direction) {
        const auto lowest = static_cast<Angle>(direction - kMaxTurn);
        for (const Feature& feature : probe.features) {
            m_windows[direction].begin += feature.minutia.direction < lowest;
            m_windows[direction].size += AngleBetween(feature.minutia.direction, direction) <= kMaxTurn;
        }
    }
}

std::vector<Likeness> CLikenessFinder::Find(const PreparedTemplate& stored, std::size_t limit) const {
    const std::size_t probeSize = m_ring.size() / 2;
    std::vector<Likeness> found;
    found.reserve(stored.features.size());
    for (std::size_t index = 0; index < stored.features.size(); ++index) {
        const Feature& feature = stored.features[index];
        const Window window = m_windows[feature.minutia.direction];
        const Rank rank = BestRank(feature.cylinder, std::span(m_ring).subspan(window.begin, window.size));
        const Rank weight = rank >> kIndexBits;
        if (weight == 0) continue;
        found.push_back({.similarity = weight * (feature.scale / Square(kScaleUnit)),
                         .probe = static_cast<std::uint8_t>((window.begin + (rank & kIndexMask)) % probeSize),
                         .stored = static_cast<std::uint8_t>(index)});
    }
    if (found.size() > limit) {
        const auto isBetter = [](const Likeness& a, const Likeness& b) { return a.similarity > b.similarity; };
        std::nth_element(found.begin(), found.begin() + limit, found.end(), isBetter);
        found.resize(limit);
    }
    return found;
}

}  // namespace gk::fingerprint
