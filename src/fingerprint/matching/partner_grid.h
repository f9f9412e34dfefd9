#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fingerprint/matching/cylinder.h"

namespace gk::fingerprint {

/// The stored minutiae in square cells, so that the search for a minutia's partner, which every round of a pairing
/// makes for every minutia of the probe, looks only at those near where it is expected.
class CPartnerGrid {
public:
    struct Target {
        Vector position;
        Vector direction;  ///< As a unit vector.
    };

    explicit CPartnerGrid(const PreparedTemplate& stored);

    /// Calls `visit(index, target)` for every stored minutia that lies within `reach` of `at` along both axes, and
    /// perhaps for some a little farther. Within a cell, by rising index.
    template <class Visit>
    void ForEachNear(Vector at, float reach, Visit visit) const {
        if (m_targets.empty() || !std::isfinite(at.x) || !std::isfinite(at.y) || !(reach >= 0)) return;
        const auto cellOf = [](float offset, int cells) {
            return static_cast<int>(std::clamp(std::floor(offset / kCellSize), -1.0F, static_cast<float>(cells)));
        };
        const int firstColumn = std::max(cellOf(at.x - reach - m_origin.x, m_columns), 0);
        const int lastColumn = std::min(cellOf(at.x + reach - m_origin.x, m_columns), m_columns - 1);
        const int firstRow = std::max(cellOf(at.y - reach - m_origin.y, m_rows), 0);
        const int lastRow = std::min(cellOf(at.y + reach - m_origin.y, m_rows), m_rows - 1);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const std::size_t cell = static_cast<std::size_t>(row) * m_columns + column;
                for (std::size_t place = m_starts[cell]; place < m_starts[cell + 1]; ++place) {
                    visit(m_order[place], m_targets[m_order[place]]);
                }
            }
        }
    }

private:
    /// About the farthest that a partner is looked for from where it is expected.
    static constexpr float kCellSize = 24.0F;

    std::vector<Target> m_targets;  ///< By the stored template's order.
    Vector m_origin;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint16_t> m_starts;  ///< Of each cell in `m_order`, and its end.
    std::vector<std::uint8_t> m_order;    ///< The targets, cell by cell.
};

}  // namespace gk::fingerprint
