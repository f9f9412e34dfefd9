#include "fingerprint/matching/partner_table.h"

#include <cstring>
#include <limits>

namespace gk::fingerprint {
namespace {

/// In radians.
constexpr float kDirectionTolerance = 1.0F;

// Every function that takes or returns lanes is inlined into a kernel below.
#pragma GCC diagnostic ignored "-Wpsabi"

template <class Lanes>
[[gnu::always_inline]] inline typename Lanes::Numbers Load(const float* numbers) {
    typename Lanes::Numbers loaded;
    std::memcpy(&loaded, numbers, sizeof loaded);
    return loaded;
}

/// A minutia farther than the tolerance has a misfit of at least 1, and so does one that is not a number, whose misfit
/// is not a number either; so every lane can be compared with every expectation, and only the misfit decides.
template <class Lanes>
[[gnu::always_inline]] inline Pair FindPartner(const CPartnerTable::Columns& columns, std::size_t size,
                                               const Expectation& expected) {
    using Numbers = typename Lanes::Numbers;
    using Integers = typename Lanes::Integers;
    constexpr std::size_t kLanes = Lanes::kSize;
    Pair best{.misfit = 1};
    if (!(expected.tolerance >= 0)) return best;
    const Numbers x = Lanes::Same(expected.position.x);
    const Numbers y = Lanes::Same(expected.position.y);
    const Numbers directionX = Lanes::Same(expected.direction.x);
    const Numbers directionY = Lanes::Same(expected.direction.y);
    const Numbers reach = Lanes::Same(Square(expected.tolerance));
    // Each lane keeps its own best; as it sees its minutiae by rising index, a tie keeps the lower.
    Numbers misfits = Lanes::Same(1);
    Integers indices = Lanes::SameInteger(0);
    Integers index;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        index[lane] = static_cast<std::int32_t>(lane);
    }
    for (std::size_t first = 0; first < size; first += kLanes) {
        const Numbers apartX = Load<Lanes>(&columns.x[first]) - x;
        const Numbers apartY = Load<Lanes>(&columns.y[first]) - y;
        const Numbers askewX = Load<Lanes>(&columns.directionX[first]) - directionX;
        const Numbers askewY = Load<Lanes>(&columns.directionY[first]) - directionY;
        const Numbers misfit = (apartX * apartX + apartY * apartY) / reach +
                               (askewX * askewX + askewY * askewY) / Lanes::Same(Square(kDirectionTolerance));
        const Integers isBetter = misfit < misfits;
        misfits = Lanes::Select(isBetter, misfit, misfits);
        indices = Lanes::Select(isBetter, index, indices);
        index += Lanes::SameInteger(kLanes);
    }
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        const float misfit = misfits[lane];
        if (misfit < best.misfit || (misfit == best.misfit && misfit < 1 && indices[lane] < best.stored)) {
            best = {.stored = static_cast<std::uint8_t>(indices[lane]), .misfit = misfit};
        }
    }
    return best;
}

struct Search {
    const CPartnerTable::Columns& columns;
    std::size_t size;
    std::span<const Expectation> expected;
    std::span<Pair> partners;
};

/// Finds the partners of every expectation, each among several stored minutiae at a time.
struct FindInLanes {
    using Arguments = Search;
    using Result = void;
    static constexpr Instructions kCompiledFor[] = {Instructions::Avx2};

    template <Instructions kInstructions>
    [[gnu::always_inline]] static void Run(const Search& search) {
        for (std::size_t index = 0; index < search.expected.size(); ++index) {
            const Pair partner =
                FindPartner<LanesFor<kInstructions>>(search.columns, search.size, search.expected[index]);
            search.partners[index].stored = partner.stored;
            search.partners[index].misfit = partner.misfit;
        }
    }
};

using CFind = CKernel<FindInLanes>;

}  // namespace

CPartnerTable::CPartnerTable(const PreparedTemplate& stored) : m_size(stored.features.size()) {
    for (std::size_t index = 0; index < m_size; ++index) {
        const Minutia& minutia = stored.features[index].minutia;
        const Vector direction = UnitVector(minutia.direction);
        m_columns.x[index] = minutia.Position().x;
        m_columns.y[index] = minutia.Position().y;
        m_columns.directionX[index] = direction.x;
        m_columns.directionY[index] = direction.y;
    }
    const std::size_t padded = (m_size + kPadding - 1) / kPadding * kPadding;
    for (std::size_t index = m_size; index < padded; ++index) {
        m_columns.x[index] = std::numeric_limits<float>::quiet_NaN();
        m_columns.y[index] = std::numeric_limits<float>::quiet_NaN();
        m_columns.directionX[index] = 0;
        m_columns.directionY[index] = 0;
    }
}

void CPartnerTable::FindPartners(std::span<const Expectation> expected, std::span<Pair> partners) const {
    CFind::Run({.columns = m_columns, .size = m_size, .expected = expected, .partners = partners});
}

void CPartnerTable::FindPartnersPortably(std::span<const Expectation> expected, std::span<Pair> partners) const {
    CFind::RunPortably({.columns = m_columns, .size = m_size, .expected = expected, .partners = partners});
}

}  // namespace gk::fingerprint
