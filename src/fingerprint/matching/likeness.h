#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fingerprint/matching/cylinder.h"

namespace gk::fingerprint {

/// A feature of the probe and one of a stored template whose surroundings are alike.
struct Likeness {
    float similarity;  ///< From 0 for nothing in common towards 1.
    std::uint8_t probe;
    std::uint8_t stored;
};

/// A probe's features, arranged for the loop in which a search spends most of its time.
class CLikenessFinder {
public:
    explicit CLikenessFinder(const PreparedTemplate& probe);

    /// Pairs each stored feature with the most similar one of the probe that points within 60 degrees of it, and
    /// returns at most `limit` pairs, the best ones, in no order.
    std::vector<Likeness> Find(const PreparedTemplate& stored, std::size_t limit) const;

private:
    struct Window {
        std::uint8_t begin;
        std::uint8_t size;
    };

    /// The features twice over, so that a window of directions never wraps.
    std::vector<Feature> m_ring;

    /// For each direction of a stored feature, the part of `m_ring` that holds its possible partners.
    std::array<Window, kFullTurn> m_windows{};
};

}  // namespace gk::fingerprint
