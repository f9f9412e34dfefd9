#pragma once

#include "fingerprint/matching/pairing.h"

namespace gk::fingerprint {

/// Weighs what speaks for one finger, the pairs, against what speaks for two: minutiae without a partner where the
/// other impression has skin, ridges that run differently, and the pairs that so many minutiae would give by chance.
float ScorePairing(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing);

}  // namespace gk::fingerprint
