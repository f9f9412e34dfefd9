#include "fingerprint/matching/score.h"

#include <algorithm>
#include <bitset>

namespace gk::fingerprint {
namespace {

// What a pair is worth.
constexpr float kPairBase = 0.6F;
constexpr float kPairSimilarity = 1.5F;
constexpr float kPairQuality = 0.4F;
constexpr float kPairSameKind = 0.15F;
constexpr float kPairMisfit = 0.8F;

// What a minutia without a partner costs.
constexpr float kLoneBase = 0.05F;
constexpr float kLoneQuality = 0.3F;

/// Ridges that differ by this many `Angle` steps disagree entirely.
constexpr float kOrientationTolerance = 20.0F;
constexpr float kOrientationWeight = 2.0F;

constexpr float kLoneWeight = 1.0F;
constexpr float kPrior = 3.0F;

using FeatureSet = std::bitset<kMaxMinutiae>;

float Reliability(const Minutia& minutia) {
    return static_cast<float>(minutia.quality) / kMaxMinutiaQuality;
}

float PairEvidence(const Feature& probe, const Feature& stored, float misfit) {
    const float reliability = std::min(Reliability(probe.minutia), Reliability(stored.minutia));
    return kPairBase + kPairSimilarity * Similarity(probe, stored) + kPairQuality * reliability +
           (probe.minutia.fork == stored.minutia.fork ? kPairSameKind : 0) - kPairMisfit * misfit;
}

template <class Move>
float LoneEvidence(const PreparedTemplate& own, const FeatureSet& paired, const COrientationGrid& other, Move toOther) {
    float evidence = 0;
    for (std::size_t index = 0; index < own.features.size(); ++index) {
        const Minutia& minutia = own.features[index].minutia;
        if (paired[index] || !other.OrientationAt(toOther(minutia.Position()))) continue;
        evidence += kLoneBase + kLoneQuality * Reliability(minutia);
    }
    return evidence;
}

/// The mean over the overlap, from 0 to 1.
float OrientationDisagreement(const COrientationGrid& probe, const COrientationGrid& stored,
                              const Alignment& alignment) {
    float disagreement = 1;
    int cells = 1;
    for (int cell = 0; cell < probe.CellCount(); ++cell) {
        const std::optional<Angle> own = probe.Orientation(cell);
        if (!own) continue;
        const std::optional<Angle> other = stored.OrientationAt(alignment.ToStored(probe.Centre(cell)));
        if (!other) continue;
        disagreement +=
            std::min(Square(AngleBetweenLines(*own + alignment.turn, *other) / kOrientationTolerance), 1.0F);
        ++cells;
    }
    return disagreement / cells;
}

}  // namespace

float ScorePairing(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing) {
    const Alignment& alignment = pairing.alignment;
    float support = 0;
    FeatureSet pairedInProbe;
    FeatureSet pairedInStored;
    for (const Pair& pair : pairing.pairs) {
        support += PairEvidence(probe.features[pair.probe], stored.features[pair.stored], pair.misfit);
        pairedInProbe[pair.probe] = true;
        pairedInStored[pair.stored] = true;
    }
    if (support <= 0) return 0;

    const float doubt =
        LoneEvidence(probe, pairedInProbe, stored.grid, [&](Vector at) { return alignment.ToStored(at); }) +
        LoneEvidence(stored, pairedInStored, probe.grid, [&](Vector at) { return alignment.ToProbe(at); });
    const float disagreement = OrientationDisagreement(probe.grid, stored.grid, alignment);
    return 10 * support / std::pow(kPrior + doubt, 0.5F * kLoneWeight) * std::exp(-kOrientationWeight * disagreement);
}

}  // namespace gk::fingerprint
