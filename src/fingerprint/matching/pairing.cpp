#include "fingerprint/matching/pairing.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "fingerprint/matching/partner_table.h"
#include "fingerprint/matching/stretch.h"

namespace gk::fingerprint {
namespace {

constexpr int kRounds = 4;

/// In the fit, a pair's directions count like two more points this many pixels apart.
constexpr float kDirectionLever = 26.0F;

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

std::vector<Pair> PairAgain(const PreparedTemplate& probe, const PreparedTemplate& stored, const CPartnerTable& targets,
                            const Pairing& pairing) {
    const std::size_t size = probe.features.size();
    std::array<Vector, kMaxMinutiae> aligned;
    std::array<Vector, kMaxMinutiae> directions;
    for (std::size_t index = 0; index < size; ++index) {
        const Minutia& minutia = probe.features[index].minutia;
        aligned[index] = pairing.alignment.ToStored(minutia.Position());
        directions[index] = UnitVector(minutia.direction + pairing.alignment.turn);
    }
    std::array<Anchor, kMaxMinutiae> anchors;
    for (std::size_t place = 0; place < pairing.pairs.size(); ++place) {
        const Pair& pair = pairing.pairs[place];
        anchors[place] = {.probe = pair.probe,
                          .position = aligned[pair.probe],
                          .residual = stored.features[pair.stored].minutia.Position() - aligned[pair.probe]};
    }
    std::array<Expectation, kMaxMinutiae> expected;
    ExpectPartners(std::span(aligned).first(size), std::span(directions).first(size),
                   std::span(anchors).first(pairing.pairs.size()), expected);

    std::array<Pair, kMaxMinutiae> partners;
    targets.FindPartners(std::span(expected).first(size), partners);

    std::vector<Pair> byStored(stored.features.size(), {.misfit = 1});
    for (std::size_t index = 0; index < size; ++index) {
        Pair pair = partners[index];
        pair.probe = static_cast<std::uint8_t>(index);
        if (pair.misfit < byStored[pair.stored].misfit) byStored[pair.stored] = pair;
    }
    std::erase_if(byStored, [](const Pair& pair) { return pair.misfit >= 1; });
    return byStored;
}

}  // namespace

Pairing GrowPairing(const PreparedTemplate& probe, const PreparedTemplate& stored, std::vector<Pair> seeds) {
    const CPartnerTable targets(stored);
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
