#include "fingerprint/matching/matcher.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <span>

#include "fingerprint/matching/pairing.h"
#include "fingerprint/matching/score.h"

namespace gk::fingerprint {
namespace {

/// 60 degrees, and a little for the error of a direction.
constexpr int kMaxTurn = 46;

/// So many of the most similar pairs vote on the alignment.
constexpr std::size_t kMaxVoters = 20;

/// So many different alignments are grown and scored.
constexpr int kMaxAttempts = 3;

// Two pairs agree when they imply the same turn, in `Angle` steps, and the same shift: in pixels, and more for each
// pixel between them.
constexpr float kTurnTolerance = 16.0F;
constexpr float kShiftTolerance = 12.0F;
constexpr float kShiftToleranceGrowth = 0.15F;

/// With less support for its best alignment, a search gives a template up.
constexpr float kMinSearchSupport = 2.0F;

/// A pair of features with similar surroundings.
struct Voter {
    float similarity;
    Pair pair;
    Vector inProbe;
    Vector inStored;
    Angle turn;
    Vector rotation;

    float support;  ///< The similarities of the voters that agree with this one, and its own.
    std::bitset<kMaxVoters> allies;
};

constexpr int kIndexBits = 8;
constexpr std::uint32_t kIndexMask = (1U << kIndexBits) - 1;

/// The candidate most similar to the cylinder: its common bits times its scale, and below those its index. One number
/// lets the loop in which a search spends most of its time run without branches.
[[gnu::always_inline]] inline std::uint32_t RankPortably(const Cylinder& cylinder,
                                                         std::span<const Feature> candidates) {
    std::uint32_t best = 0;
    std::uint32_t index = 0;
    for (const Feature& candidate : candidates) {
        const std::uint32_t weight = cylinder.CommonBits(candidate.cylinder) * candidate.scale;
        best = std::max(best, weight << kIndexBits | index++);
    }
    return best;
}

#ifdef __x86_64__
[[gnu::target("popcnt")]] std::uint32_t RankWithPopcount(const Cylinder& cylinder,
                                                         std::span<const Feature> candidates) {
    return RankPortably(cylinder, candidates);
}
#endif

std::uint32_t Rank(const Cylinder& cylinder, std::span<const Feature> candidates) {
#ifdef __x86_64__
    if (__builtin_cpu_supports("popcnt")) return RankWithPopcount(cylinder, candidates);
#endif
    return RankPortably(cylinder, candidates);
}

bool Agree(const Voter& first, const Voter& second) {
    if (AngleBetween(first.turn, second.turn) > kTurnTolerance || first.pair.probe == second.pair.probe) return false;
    const Vector inProbe = second.inProbe - first.inProbe;
    const Vector error = inProbe.Turned((first.rotation + second.rotation) * 0.5F) - (second.inStored - first.inStored);
    return error.SquaredLength() < Square(kShiftTolerance) + Square(kShiftToleranceGrowth) * inProbe.SquaredLength();
}

void CountVotes(std::span<Voter> voters) {
    for (std::size_t first = 0; first < voters.size(); ++first) {
        voters[first].support += voters[first].similarity;
        voters[first].allies[first] = true;
        for (std::size_t second = first + 1; second < voters.size(); ++second) {
            if (!Agree(voters[first], voters[second])) continue;
            voters[first].support += voters[second].similarity;
            voters[second].support += voters[first].similarity;
            voters[first].allies[second] = true;
            voters[second].allies[first] = true;
        }
    }
}

/// The pairs of the leader and its allies, none of which may lead again.
std::vector<Pair> TakeSeeds(std::span<Voter> voters, const Voter& leader) {
    std::vector<Pair> seeds;
    for (std::size_t index = 0; index < voters.size(); ++index) {
        if (!leader.allies[index]) continue;
        seeds.push_back(voters[index].pair);
        voters[index].support = 0;
    }
    return seeds;
}

}  // namespace

CMatcher::CMatcher(const Template& probe) : m_probe(Prepare(probe)), m_ring(m_probe.features) {
    const std::vector<Feature>& features = m_probe.features;
    m_ring.insert(m_ring.end(), features.begin(), features.end());
    for (int direction = 0; direction < kFullTurn; ++direction) {
        const auto lowest = static_cast<Angle>(direction - kMaxTurn);
        const auto before =
            std::ranges::count_if(features, [&](const Feature& feature) { return feature.minutia.direction < lowest; });
        const auto inside = std::ranges::count_if(features, [&](const Feature& feature) {
            return AngleBetween(feature.minutia.direction, direction) <= kMaxTurn;
        });
        m_windows[direction] = {static_cast<std::uint8_t>(before), static_cast<std::uint8_t>(before + inside)};
    }
}

float CMatcher::Score(const PreparedTemplate& stored, Effort effort) const {
    struct Likeness {
        float similarity;
        std::uint8_t inRing;
        std::uint8_t stored;
    };
    std::array<Likeness, kMaxMinutiae> likenesses;
    std::size_t count = 0;
    for (std::size_t index = 0; index < stored.features.size(); ++index) {
        const Feature& feature = stored.features[index];
        const Window window = m_windows[feature.minutia.direction];
        const std::uint32_t rank = Rank(feature.cylinder, {m_ring.data() + window.begin, m_ring.data() + window.end});
        if (rank >> kIndexBits == 0) continue;
        likenesses[count++] = {(rank >> kIndexBits) * (feature.scale / Square(kScaleUnit)),
                               static_cast<std::uint8_t>(window.begin + (rank & kIndexMask)),
                               static_cast<std::uint8_t>(index)};
    }
    if (count == 0) return 0;
    const std::size_t voterCount = std::min(count, kMaxVoters);
    std::nth_element(likenesses.begin(), likenesses.begin() + voterCount - 1, likenesses.begin() + count,
                     [](const Likeness& a, const Likeness& b) { return a.similarity > b.similarity; });
    std::array<Voter, kMaxVoters> storage;
    const std::span voters(storage.data(), voterCount);
    for (std::size_t index = 0; index < voterCount; ++index) {
        const Likeness& likeness = likenesses[index];
        const Minutia& from = m_ring[likeness.inRing].minutia;
        const Minutia& to = stored.features[likeness.stored].minutia;
        const Angle turn = to.direction - from.direction;
        voters[index] = {likeness.similarity,
                         {static_cast<std::uint8_t>(likeness.inRing % m_probe.features.size()), likeness.stored},
                         from.Position(),
                         to.Position(),
                         turn,
                         UnitVector(turn)};
    }
    CountVotes(voters);

    float best = 0;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const Voter& leader = *std::ranges::max_element(voters, {}, &Voter::support);
        if (leader.support <= (effort == Effort::RejectEarly ? kMinSearchSupport : 0)) break;
        best = std::max(best, ScorePairing(m_probe, stored, GrowPairing(m_probe, stored, TakeSeeds(voters, leader))));
    }
    return best;
}

}  // namespace gk::fingerprint
