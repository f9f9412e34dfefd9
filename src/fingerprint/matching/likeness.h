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

/// For each feature, the similarity of the feature of the other print that is most like it among those that could be
/// its partner, or 0 when none has anything in common with it.
struct BestLikenesses {
    std::array<float, kMaxMinutiae> ofProbe{};
    std::array<float, kMaxMinutiae> ofStored{};
};

/// Both found directly, for a pairing that was not found by a comparison.
BestLikenesses BestOfEach(const PreparedTemplate& probe, const PreparedTemplate& stored);

/// A probe's features, arranged for the loop in which a search spends most of its time.
class CLikenessFinder {
public:
    explicit CLikenessFinder(const PreparedTemplate& probe);

    /// Stored features `first`, `first + step` and so on.
    struct Share {
        std::size_t first = 0;
        std::size_t step = 1;
    };

    /// Candidates are compared this many at a time, so the columns are padded to a multiple of it.
    static constexpr std::size_t kLanes = 8;

    /// For each of the probe's columns, the most that a stored feature that could be its partner has in common with
    /// it, as common bits times that feature's scale; zeros before the first share.
    using ColumnBests = std::array<std::uint32_t, 2 * kMaxMinutiae + kLanes>;

    /// Pairs each stored feature of the share with the most similar one of the probe that points within 60 degrees
    /// of it, if they have anything in common. Writes the pairs to `found`, which holds `kMaxMinutiae`, and returns
    /// how many it wrote. Raises `ofProbe` by what the share's features have in common with the probe's, so that
    /// over all shares it tells each probe feature's best partner too, at no more than one look at each candidate.
    std::size_t Collect(const PreparedTemplate& stored, Share share, std::span<Likeness> found,
                        ColumnBests& ofProbe) const;

    /// The same with only the instructions that every processor has, which `Collect` uses where it has no better.
    std::size_t CollectPortably(const PreparedTemplate& stored, Share share, std::span<Likeness> found,
                                ColumnBests& ofProbe) const;

    /// Both sides' best likenesses, from the pairs and the columns of shares that together cover every stored feature.
    BestLikenesses Bests(std::span<const Likeness> likenesses, const ColumnBests& ofProbe) const;

    /// The part of the ring that holds the possible partners of a stored feature.
    struct Window {
        std::uint8_t begin;
        std::uint8_t size;
    };

private:
    template <class Run>
    std::size_t CollectWith(Run run, const PreparedTemplate& stored, Share share, std::span<Likeness> found,
                            ColumnBests& ofProbe) const;

    std::size_t m_probeSize = 0;

    /// The features twice over, so that a window of directions never wraps, in columns: word k of every cylinder,
    /// then word k + 1, so that a processor reads the same word of several candidates at once.
    std::size_t m_columnSize = 0;
    std::vector<std::uint64_t> m_words;
    std::vector<std::uint32_t> m_scales;

    /// For each direction of a stored feature, the part of the ring that holds its possible partners.
    std::array<Window, kFullTurn> m_windows{};
};

/// Moves the `limit` most similar pairs to the front, the best first, and returns them. Which pairs, and in which
/// order, does not depend on the order in which they come, so a search that collects them in parts gets what a
/// thorough comparison gets.
std::span<Likeness> KeepBest(std::span<Likeness> likenesses, std::size_t limit);

}  // namespace gk::fingerprint
