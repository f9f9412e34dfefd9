#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fingerprint/matching/cylinder.h"

namespace gk::fingerprint {

/// Two features can be one minutia only if their directions differ by at most this many `Angle` steps: 60 degrees, and
/// a little for the error of a direction.
inline constexpr int kMaxPartnerTurn = 46;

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

    /// Stored features `first`, `first + step` and so on.
    struct Share {
        std::size_t first = 0;
        std::size_t step = 1;
    };

    /// Pairs each stored feature of the share with the most similar one of the probe that points within 60 degrees
    /// of it, if they have anything in common. Writes the pairs to `found`, which holds `kMaxMinutiae`, and returns
    /// how many it wrote.
    std::size_t Collect(const PreparedTemplate& stored, Share share, std::span<Likeness> found) const;

    /// Candidates are compared this many at a time, so the columns are padded to a multiple of it.
    static constexpr std::size_t kLanes = 8;

    /// The part of the ring that holds the possible partners of a stored feature.
    struct Window {
        std::uint8_t begin;
        std::uint8_t size;
    };

private:
    std::size_t m_probeSize = 0;

    /// The features twice over, so that a window of directions never wraps, in columns: word k of every cylinder,
    /// then word k + 1, so that a processor reads the same word of several candidates at once.
    std::size_t m_columnSize = 0;
    std::vector<std::uint64_t> m_words;
    std::vector<std::uint32_t> m_scales;

    /// For each direction of a stored feature, the part of the ring that holds its possible partners.
    std::array<Window, kFullTurn> m_windows{};
};

/// For each stored feature, the similarity of the feature of the probe that is most like it among those that could be
/// its partner, or 0 when none has anything in common with it.
using BestLikenesses = std::array<float, kMaxMinutiae>;

/// As they are among the pairs that `CLikenessFinder::Collect` writes, given every stored feature.
BestLikenesses BestOfEach(std::span<const Likeness> likenesses);

/// The same found directly, for a pairing that was not found by a comparison.
BestLikenesses BestOfEach(const PreparedTemplate& probe, const PreparedTemplate& stored);

/// Moves the `limit` most similar pairs to the front, the best first, and returns them. Which pairs, and in which
/// order, does not depend on the order in which they come, so a search that collects them in parts gets what a
/// thorough comparison gets.
std::span<Likeness> KeepBest(std::span<Likeness> likenesses, std::size_t limit);

}  // namespace gk::fingerprint
