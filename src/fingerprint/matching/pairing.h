#pragma once

#include <cstdint>
#include <vector>

#include "fingerprint/matching/cylinder.h"

namespace gk::fingerprint {

/// A feature of the probe and one of the stored template that are taken to be the same minutia.
struct Pair {
    std::uint8_t probe = 0;
    std::uint8_t stored = 0;

    /// How far apart they are after alignment: 0 for not at all, 1 for as far as is tolerated.
    float misfit = 0;
};

/// Turns and shifts the probe onto the stored template.
struct Alignment {
    Angle turn = 0;
    Vector rotation;  ///< The turn as a unit vector.
    Vector shift;

    Vector ToStored(Vector inProbe) const { return inProbe.Turned(rotation) + shift; }
    Vector ToProbe(Vector inStored) const { return (inStored - shift).TurnedBack(rotation); }
};

struct Pairing {
    std::vector<Pair> pairs;  ///< No feature occurs twice.
    Alignment alignment;
};

/// Spreads a few pairs, at least one, over the whole overlap. Skin stretches, so each minutia is looked for where the
/// pairs near it suggest, and with more tolerance the farther away those are. Each template holds at most
/// `kMaxMinutiae` features, as `Prepare` ensures.
Pairing GrowPairing(const PreparedTemplate& probe, const PreparedTemplate& stored, std::vector<Pair> seeds);

}  // namespace gk::fingerprint
