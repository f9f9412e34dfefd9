#include "fingerprint/matching/score.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace gk::fingerprint {
namespace {

// A pair is worth 1, more when both are ends or both are forks, and less by its misfit.
constexpr float kSameKindBonus = 0.16F;
constexpr float kMisfitPenalty = 1.2F;

// Strangers pair minutiae that an alignment happens to bring together, whose neighbours seldom agree; an owner's pairs
// are the same minutia with the same neighbours, and a cylinder is small enough to stay alike where the skin
// stretches. So a pair counts in full only when neither of its minutiae has a partner in the other print whose
// surroundings are more alike, and at this share otherwise; and it is worth this much more for each unit by which its
// two surroundings are more alike than the floor, which strangers' pairs seldom reach. The share is the one of 0.7,
// 0.75 and 0.8 that bench_fingerprint's choice takes on all its tuning sensors.
constexpr float kRivalledPairShare = 0.7F;
constexpr float kAlikeWeight = 4;
constexpr float kAlikeFloor = 0.5F;

/// A minutia without a partner raises the doubt by its quality, from 0 to 1, but on average by no less than this.
/// Otherwise a crowd of guesses that all claim to be unclear would cost nothing.
constexpr float kMinLoneDoubt = 0.3F;

/// The doubt of a flawless pairing.
constexpr float kBaseDoubt = 0.9F;

/// Ridges that differ by this many `Angle` steps all over the overlap divide the score by e.
constexpr float kOrientationScale = 55.0F;

/// So does an overlap of only this many cells, in which anything agrees.
constexpr float kSmallOverlap = 11.0F;

// Strangers' minutiae pair by chance the more, the more of them crowd the overlap: their expected number is so many
// minutiae of each print over the overlap's area in square pixels, times this area around a minutia, and is taken
// from the support. A partner's tolerance is in pixels while sensors grid their skin in cells of different sizes, so
// the overlap counts in pixels: counted in cells, the same crowding cost a sensor of large cells more and one of
// small cells less, and strangers' scores differed between sensors by that much more. Owners pair many of few. The
// area is the one of 40, 80 and 120 that bench_fingerprint's choice, which each of its tuning sensors left out in
// turn checks, takes on all of them.
constexpr float kChancePairArea = 80.0F;

/// Puts all but one stranger in a hundred under about 10, and good impressions of one finger at around 100.
constexpr float kScoreUnit = 8;

using FeatureSet = std::bitset<kMaxMinutiae>;

/// What a pair is worth for how alike the surroundings of its minutiae are, beside its place and kind.
float Alikeness(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pair& pair, float worth,
                const BestLikenesses& best) {
    const float similarity = probe.features[pair.probe].SimilarityTo(stored.features[pair.stored]);
    const bool isRivalled = best.ofStored[pair.stored] > similarity || best.ofProbe[pair.probe] > similarity;
    return (isRivalled ? kRivalledPairShare * worth : worth) + kAlikeWeight * std::max(similarity - kAlikeFloor, 0.0F);
}

/// The minutiae of one print that lie where the other has skin but have no partner.
struct Lone {
    float doubt = 0;
    int count = 0;
};

template <class Move>
Lone LoneMinutiae(const PreparedTemplate& own, const FeatureSet& paired, const COrientationGrid& other, Move toOther) {
    float doubt = 0;
    int count = 0;
    for (std::size_t index = 0; index < own.features.size(); ++index) {
        const Minutia& minutia = own.features[index].minutia;
        if (paired[index] || !other.OrientationAt(toOther(minutia.Position()))) continue;
        doubt += static_cast<float>(minutia.quality) / kMaxMinutiaQuality;
        ++count;
    }
    return {.doubt = std::max(doubt, kMinLoneDoubt * count), .count = count};
}

struct Overlap {
    int cells = 0;        ///< Of the probe, where both prints have skin.
    float agreement = 0;  ///< Of the ridges there, from 0 to 1.
};

Overlap FindOverlap(const COrientationGrid& probe, const COrientationGrid& stored, const Alignment& alignment) {
    float disagreement = kSmallOverlap;
    int cells = 1;
    for (int cell = 0; cell < probe.CellCount(); ++cell) {
        const std::optional<Angle> own = probe.Orientation(cell);
        if (!own) continue;
        const std::optional<Angle> other = stored.OrientationAt(alignment.ToStored(probe.Centre(cell)));
        if (!other) continue;
        disagreement += Square(AngleBetweenLines(*own + alignment.turn, *other) / kOrientationScale);
        ++cells;
    }
    return {.cells = cells - 1, .agreement = std::exp(-disagreement / cells)};
}

}  // namespace

float ScorePairing(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing) {
    return ScorePairing(probe, stored, pairing, BestOfEach(probe, stored));
}

float ScorePairing(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing,
                   const BestLikenesses& best) {
    float support = 0;
    FeatureSet pairedInProbe;
    FeatureSet pairedInStored;
    for (const Pair& pair : pairing.pairs) {
        const bool isSameKind = probe.features[pair.probe].minutia.fork == stored.features[pair.stored].minutia.fork;
        const float worth = 1 + (isSameKind ? kSameKindBonus : 0) - kMisfitPenalty * pair.misfit;
        support += Alikeness(probe, stored, pair, worth, best);
        pairedInProbe[pair.probe] = true;
        pairedInStored[pair.stored] = true;
    }
    if (support <= 0) return 0;

    const Alignment& alignment = pairing.alignment;
    const Lone inProbe =
        LoneMinutiae(probe, pairedInProbe, stored.grid, [&](Vector at) { return alignment.ToStored(at); });
    const Lone inStored =
        LoneMinutiae(stored, pairedInStored, probe.grid, [&](Vector at) { return alignment.ToProbe(at); });
    const Overlap overlap = FindOverlap(probe.grid, stored.grid, alignment);
    const auto pairs = static_cast<float>(pairing.pairs.size());
    const float overlapArea = static_cast<float>(std::max(overlap.cells, 1)) * Square(probe.grid.CellSize());
    const float chancePairs = (pairs + inProbe.count) * (pairs + inStored.count) / overlapArea;
    support -= kChancePairArea * chancePairs;
    if (support <= 0) return 0;
    return kScoreUnit * support / std::sqrt(kBaseDoubt + inProbe.doubt + inStored.doubt) * overlap.agreement;
}

}  // namespace gk::fingerprint
