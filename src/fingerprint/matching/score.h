#pragma once

#include "fingerprint/matching/likeness.h"
#include "fingerprint/matching/pairing.h"

namespace gk::fingerprint {

/// Weighs what speaks for one finger, the pairs and how alike their surroundings are, against what speaks for two:
/// minutiae without a partner where the other impression has skin, ridges that run differently, and the pairs that so
/// many minutiae would give by chance.
/// `best` tells how like each feature of either print its most alike partner in the other is.
float ScorePairing(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing,
                   const BestLikenesses& best);

/// The same, for a pairing that was not found by a comparison.
float ScorePairing(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing);

}  // namespace gk::fingerprint
