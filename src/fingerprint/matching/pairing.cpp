#include "fingerprint/matching/pairing.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace gk::fingerprint {
namespace {

constexpr int kRounds = 3;

/// In the fit, a pair's directions count like two more points this many pixels apart.
constexpr float kDirectionLever = 20.0F;

/// A pair's pull on the skin around it fades over this distance, and against this much stiffness.
constexpr float kPullRadius = 40.0F;
constexpr float kStiffness = 0.05F;

// How far a minutia may lie from where it is expected: pixels, and more for each pixel to the nearest pair.
constexpr float kBaseTolerance = 11.0F;
constexpr float kToleranceGrowth = 0.08F;
constexpr float kMaxTolerance = 22.0F;

/// In `Angle` steps.
constexpr float kDirectionTolerance = 20.0F;

/// A pair, as evidence of how the skin has moved around it.
struct Anchor {
    std::size_t probe;
    Vector position;
    Vector residual;
};

struct Expectation {
    Vector position;
    float tolerance;
};

/// Least squares.
Alignment Fit(const PreparedTemplate& probe, const PreparedTemplate& stored, const std::vector<Pair>& pairs) {
    Vector probeCentre;
    Vector storedCentre;
    for (const Pair& pair : pairs) {
        probeCentre += probe.features[pair.probe].minutia.Position() * (1.0F / pairs.size());
        storedCentre += stored.features[pair.stored].minutia.Position() * (1.0F / pairs.size());
    }
    Vector rotation;
    for (const Pair& pair : pairs) {
        const Minutia& from = probe.features[pair.probe].minutia;
        const Minutia& to = stored.features[pair.stored].minutia;
        rotation += (to.Position() - storedCentre).TurnedBack(from.Position() - probeCentre);
        rotation += UnitVector(to.direction - from.direction) * Square(kDirectionLever);
    }
    const Angle turn = ToAngle(rotation);
    rotation = UnitVector(turn);
    return {.turn = turn, .rotation = rotation, .shift = storedCentre - probeCentre.Turned(rotation)};
}

/// A feature's own pair has no say, so a wrong pair cannot hold itself in place.
Expectation Expect(std::size_t feature, Vector aligned, const std::vector<Anchor>& anchors) {
    Vector pull;
    float totalWeight = kStiffness;
    float nearest = std::numeric_limits<float>::max();
    for (const Anchor& anchor : anchors) {
        if (anchor.probe == feature) continue;
        const float squaredDistance = (anchor.position - aligned).SquaredLength();
        const float weight = Square(Square(kPullRadius) / (Square(kPullRadius) + squaredDistance));
        pull += anchor.residual * weight;
        totalWeight += weight;
        nearest = std::min(nearest, squaredDistance);
    }
    return {.position = aligned + pull * (1 / totalWeight),
            .tolerance = std::min(kBaseTolerance + kToleranceGrowth * std::sqrt(nearest), kMaxTolerance)};
}

/// The misfit is 1 when there is no partner.
Pair FindPartner(const PreparedTemplate& stored, const Expectation& expected, Angle direction) {
    Pair best{.misfit = 1};
    for (std::size_t index = 0; index < stored.features.size(); ++index) {
        const Minutia& minutia = stored.features[index].minutia;
        const float apart = (minutia.Position() - expected.position).SquaredLength();
        if (apart >= Square(expected.tolerance)) continue;
        const float misfit = apart / Square(expected.tolerance) +
                             Square(AngleBetween(minutia.direction, direction) / kDirectionTolerance);
        if (misfit < best.misfit) best = {.stored = static_cast<std::uint8_t>(index), .misfit = misfit};
    }
    return best;
}

std::vector<Pair> PairAgain(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing) {
    std::vector<Anchor> anchors;
    anchors.reserve(pairing.pairs.size());
    for (const Pair& pair : pairing.pairs) {
        const Vector aligned = pairing.alignment.ToStored(probe.features[pair.probe].minutia.Position());
        anchors.push_back({pair.probe, aligned, stored.features[pair.stored].minutia.Position() - aligned});
    }

    std::vector<Pair> byStored(stored.features.size(), {.misfit = 1});
    for (std::size_t index = 0; index < probe.features.size(); ++index) {
        const Minutia& minutia = probe.features[index].minutia;
        const Expectation expected = Expect(index, pairing.alignment.ToStored(minutia.Position()), anchors);
        Pair pair = FindPartner(stored, expected, minutia.direction + pairing.alignment.turn);
        pair.probe = static_cast<std::uint8_t>(index);
        if (pair.misfit < byStored[pair.stored].misfit) byStored[pair.stored] = pair;
    }
    std::erase_if(byStored, [](const Pair& pair) { return pair.misfit >= 1; });
    return byStored;
}

}  // namespace

Pairing GrowPairing(const PreparedTemplate& probe, const PreparedTemplate& stored, std::vector<Pair> seeds) {
    Pairing pairing{.pairs = std::move(seeds)};
    for (int round = 0; round < kRounds && !pairing.pairs.empty(); ++round) {
        pairing.alignment = Fit(probe, stored, pairing.pairs);
        pairing.pairs = PairAgain(probe, stored, pairing);
    }
    return pairing;
}

}  // namespace gk::fingerprint
