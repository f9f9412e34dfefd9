#pragma once

#include <array>
#include <span>

#include "fingerprint/matching/cylinder.h"
#include "fingerprint/matching/lanes.h"
#include "fingerprint/matching/pairing.h"
#include "fingerprint/matching/stretch.h"

namespace gk::fingerprint {

/// The stored minutiae, laid out so that every round of a pairing looks for the partners of all the probe's minutiae
/// among all of them, several at a time. That costs less than looking only near where each is expected.
class CPartnerTable {
public:
    explicit CPartnerTable(const PreparedTemplate& stored);

    /// Writes to `partners[i]` the stored minutia that best fits `expected[i]`: of those nearer than the tolerance,
    /// the one whose distance as a share of the tolerance, squared, plus the squared distance between the unit
    /// vectors of their directions, its misfit, is least and below 1. Of equal misfits the lower index wins. Where
    /// no minutia fits, or the tolerance is negative or not a number, the misfit is 1. `probe` is left as it is.
    void FindPartners(std::span<const Expectation> expected, std::span<Pair> partners) const;

    /// The same with only the instructions that every processor has, which `FindPartners` uses where it has no
    /// better.
    void FindPartnersPortably(std::span<const Expectation> expected, std::span<Pair> partners) const;

    /// The minutiae, padded to whole lanes of any width with some that fit nothing.
    static constexpr std::size_t kPadding = WideLanes::kSize;
    static constexpr std::size_t kRoom = (kMaxMinutiae + kPadding - 1) / kPadding * kPadding;

    /// Each coordinate of every minutia in a row of its own.
    struct Columns {
        std::array<float, kRoom> x;
        std::array<float, kRoom> y;
        std::array<float, kRoom> directionX;
        std::array<float, kRoom> directionY;
    };

private:
    std::size_t m_size = 0;
    Columns m_columns;
};

}  // namespace gk::fingerprint
