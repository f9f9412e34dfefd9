#pragma once

#include "fingerprint/matching/pairing.h"

namespace gk::fingerprint {

/// Weighs what speaks for one finger, the pairs, against what speaks for two: minutiae without a partner where the
/// other impression has skin, and ridges that run differently.
float ScorePairing(const PreparedTemplate& probe, const PreparedTemplate& stored, const Pairing& pairing);

}  // namespace gk::fingerprint
