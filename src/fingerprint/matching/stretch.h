#pragma once

#include <cstdint>
#include <span>

#include "fingerprint/format/geometry.h"

namespace gk::fingerprint {

/// A pair, as evidence of how the skin has moved around it: where the alignment puts its probe minutia, and how far
/// from there its stored partner lies.
struct Anchor {
    std::int32_t probe;
    Vector position;
    Vector residual;
};

/// Where a minutia of the probe should have its partner, and how far from there it may lie.
struct Expectation {
    Vector position;
    Vector direction;  ///< As a unit vector.
    float tolerance;
};

/// Where the probe's minutiae are expected to lie on the stored template. Skin stretches, so an affine stretch is
/// fitted to the anchors around each minutia, the near ones counting most, and the tolerance grows with the distance
/// to the nearest. A minutia's own pair has no say, so a wrong pair cannot hold itself in place.
///
/// `aligned[i]` and `directions[i]` are probe minutia i after the alignment, the direction as a unit vector; the
/// results go to `expected[i]`, which has room for as many. The minutiae are taken several at a time, each as if
/// alone, so that every result is the same to the last bit whichever instructions the processor has.
void ExpectPartners(std::span<const Vector> aligned, std::span<const Vector> directions,
                    std::span<const Anchor> anchors, std::span<Expectation> expected);

/// The same with only the instructions that every processor has, which `ExpectPartners` uses where it has no better.
void ExpectPartnersPortably(std::span<const Vector> aligned, std::span<const Vector> directions,
                            std::span<const Anchor> anchors, std::span<Expectation> expected);

}  // namespace gk::fingerprint
