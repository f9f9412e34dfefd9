#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fingerprint/matching/cylinder.h"

namespace gk::fingerprint {

enum class Effort {
    Thorough,

    /// For one-to-many searches: gives 0 at once where the most similar minutiae do not agree on an alignment, which
    /// is so for most strangers. Otherwise the score is the same.
    RejectEarly,
};

/// Compares one impression, the probe, with any number of stored ones. Any thread may use it.
class CMatcher {
public:
    explicit CMatcher(const Template& probe);

    /// 0 or more; thresholds.h tells what a score means. The finger may be turned by up to 60 degrees.
    float Score(const PreparedTemplate& stored, Effort effort) const;

private:
    /// The probe's features that may be the partner of a stored one, as a range of `m_ring`.
    struct Window {
        std::uint8_t begin;
        std::uint8_t end;
    };

    PreparedTemplate m_probe;

    /// The probe's features twice over, so that a window of directions never wraps.
    std::vector<Feature> m_ring;
    std::array<Window, kFullTurn> m_windows{};
};

}  // namespace gk::fingerprint
