#pragma once

#include "fingerprint/matching/cylinder.h"
#include "fingerprint/matching/likeness.h"
#include "fingerprint/matching/pairing.h"

namespace gk::fingerprint {

enum class Effort {
    Thorough,

    /// For one-to-many searches: tries only the alignments that many of the most similar minutiae agree on, and for
    /// most strangers there is none. The score is never higher than the thorough one.
    RejectEarly,
};

/// Compares one impression, the probe, with any number of stored ones. Any thread may use it.
class CMatcher {
public:
    explicit CMatcher(const Template& probe);
    explicit CMatcher(PreparedTemplate probe);

    /// 0 or more; thresholds.h tells what a score means. The finger may be turned by up to 60 degrees.
    float Score(const PreparedTemplate& stored, Effort effort) const;

    /// The pairing of the best alignment that a thorough comparison scores, so that a person can see what was paired.
    Pairing BestPairing(const PreparedTemplate& stored) const;

    const PreparedTemplate& Probe() const { return m_probe; }

private:
    float Compare(const PreparedTemplate& stored, Effort effort, Pairing* bestPairing) const;

    PreparedTemplate m_probe;
    CLikenessFinder m_likenesses;
};

}  // namespace gk::fingerprint
