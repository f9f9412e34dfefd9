#include "fingerprint/matching/pairing.h"

#include <algorithm>
#include <utility>

#include "fingerprint/matching/partner_grid.h"

namespace gk::fingerprint {
namespace {

constexpr int kRounds = 4;

/// In the fit, a pair's directions count like two more points this many pixels apart.
constexpr float kDirectionLever = 26.0F;

/// A pair's pull on the skin around it fades over this distance, and against this much stiffness.
constexpr float kPullRadius = 40.0F;
constexpr float kStiffness = 0.11F;

/// Resists stretching and shearing, like pairs at this distance that have not moved.
constexpr float kElasticRadius = 10.0F;

// How far a minutia may lie from where it is expected: pixels, and more for each pixel to the nearest pair.
constexpr float kBaseTolerance = 11.0F;
constexpr float kToleranceGrowth = 0.052F;

/// The tolerance stops growing at this distance.
constexpr float kMaxReach = 200.0F;

/// In radians.
constexpr float kDirectionTolerance = 1.0F;

/// A pair, as evidence of how the skin has moved around it.
struct Anchor {
    std::size_t probe;
    Vector position;
    Vector residual;
};

struct Expectation {
    Vector position;
    Vector direction;
    float tolerance;
};

/// Two by two, as its columns.
struct Matrix {
    Vector first;
    Vector second;

    void AddProduct(Vector column, Vector row) {
        first += column * row.x;
        second += column * row.y;
    }

    Vector Times(Vector vector) const { return first * vector.x + second * vector.y; }

    /// The vector that `Times` turns into the given one.
    Vector Solve(Vector product) const {
        const float determinant = first.Perpendicular().Dot(second);
        return Vector{product.Perpendicular().Dot(second), first.Perpendicular().Dot(product)} * (1 / determinant);
    }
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

/// Fits an affine stretch of the skin to the residuals, the near ones counting most. A feature's own pair has no say,
/// so a wrong pair cannot hold itself in place.
Expectation Expect(std::size_t feature, Vector aligned, Vector direction, const std::vector<Anchor>& anchors) {
    float total = kStiffness;
    Vector offsets;
    Vector residuals;
    Matrix spread{{Square(kElasticRadius), 0}, {0, Square(kElasticRadius)}};
    Matrix pull;
    float nearest = Square(kMaxReach);
    for (const Anchor& anchor : anchors) {
        if (anchor.probe == feature) continue;
        const Vector offset = anchor.position - aligned;
        const float weight = Square(Square(kPullRadius) / (Square(kPullRadius) + offset.SquaredLength()));
        total += weight;
        offsets += offset * weight;
        residuals += anchor.residual * weight;
        spread.AddProduct(offset * weight, offset);
        pull.AddProduct(anchor.residual * weight, offset);
        nearest = std::min(nearest, offset.SquaredLength());
    }
    const Vector centre = offsets * (1 / total);
    spread.AddProduct(offsets * -1, centre);
    pull.AddProduct(residuals * -1, centre);
    const auto stretch = [&](Vector offset) { return pull.Times(spread.Solve(offset)); };

    const Vector stretched = direction + stretch(direction);
    return {.position = aligned + residuals * (1 / total) - stretch(centre),
            .direction = stretched * (1 / stretched.Length()),
            .tolerance = kBaseTolerance + kToleranceGrowth * std::sqrt(nearest)};
}

/// The misfit is 1 when there is no partner. Of equal misfits, the lower index wins, in whichever order they come.
Pair FindPartner(const CPartnerGrid& stored, const Expectation& expected) {
    Pair best{.misfit = 1};
    stored.ForEachNear(
        expected.position, expected.tolerance, [&](std::size_t index, const CPartnerGrid::Target& target) {
            const float apart = (target.position - expected.position).SquaredLength();
            if (apart >= Square(expected.tolerance)) return;
            const float askew = (target.direction - expected.direction).SquaredLength();
            const float misfit = apart / Square(expected.tolerance) + askew / Square(kDirectionTolerance);
            if (misfit < best.misfit || (misfit == best.misfit && misfit < 1 && index < best.stored)) {
                best = {.stored = static_cast<std::uint8_t>(index), .misfit = misfit};
            }
        });
    return best;
}

std::vector<Pair> PairAgain(const PreparedTemplate& probe, const PreparedTemplate& stored, const CPartnerGrid& targets,
                            const Pairing& pairing) {
    std::vector<Anchor> anchors;
    anchors.reserve(pairing.pairs.size());
    for (const Pair& pair : pairing.pairs) {
        const Vector aligned = pairing.alignment.ToStored(probe.features[pair.probe].minutia.Position());
        anchors.push_back({pair.probe, aligned, stored.features[pair.stored].minutia.Position() - aligned});
    }

    std::vector<Pair> byStored(stored.features.size(), {.misfit = 1});
    for (std::size_t index = 0; index < probe.features.size(); ++index) {
        const Minutia& minutia = probe.features[index].minutia;
        const Vector direction = UnitVector(minutia.direction + pairing.alignment.turn);
        Pair pair =
            FindPartner(targets, Expect(index, pairing.alignment.ToStored(minutia.Position()), direction, anchors));
        pair.probe = static_cast<std::uint8_t>(index);
        if (pair.misfit < byStored[pair.stored].misfit) byStored[pair.stored] = pair;
    }
    std::erase_if(byStored, [](const Pair& pair) { return pair.misfit >= 1; });
    return byStored;
}

}  // namespace

Pairing GrowPairing(const PreparedTemplate& probe, const PreparedTemplate& stored, std::vector<Pair> seeds) {
    const CPartnerGrid targets(stored);
    Pairing pairing{.pairs = std::move(seeds)};
    const auto samePartners = [](const std::vector<Pair>& before, const std::vector<Pair>& after) {
        return std::ranges::equal(before, after, [](const Pair& first, const Pair& second) {
            return first.probe == second.probe && first.stored == second.stored;
        });
    };
    for (int round = 0; round < kRounds && !pairing.pairs.empty(); ++round) {
        pairing.alignment = Fit(probe, stored, pairing.pairs);
        std::vector<Pair> pairs = PairAgain(probe, stored, targets, pairing);
        // A round depends only on which minutiae are paired, so once they stay the same, so would every later round.
        const bool isSettled = samePartners(pairing.pairs, pairs);
        pairing.pairs = std::move(pairs);
        if (isSettled) break;
    }
    return pairing;
}

}  // namespace gk::fingerprint
