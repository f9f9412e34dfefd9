#include "fingerprint/matching/partner_grid.h"

#include <limits>

namespace gk::fingerprint {

CPartnerGrid::CPartnerGrid(const PreparedTemplate& stored) {
    if (stored.features.empty()) return;
    m_targets.reserve(stored.features.size());
    Vector lowest{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector highest{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Feature& feature : stored.features) {
        const Vector position = feature.minutia.Position();
        m_targets.push_back({position, UnitVector(feature.minutia.direction)});
        lowest = {std::min(lowest.x, position.x), std::min(lowest.y, position.y)};
        highest = {std::max(highest.x, position.x), std::max(highest.y, position.y)};
    }
    m_origin = lowest;
    m_columns = static_cast<int>((highest.x - lowest.x) / kCellSize) + 1;
    m_rows = static_cast<int>((highest.y - lowest.y) / kCellSize) + 1;

    // A counting sort of the targets by cell.
    const auto cellOf = [&](const Target& target) {
        const Vector offset = (target.position - m_origin) * (1 / kCellSize);
        return static_cast<std::size_t>(offset.y) * m_columns + static_cast<std::size_t>(offset.x);
    };
    m_starts.assign(static_cast<std::size_t>(m_columns) * m_rows + 1, 0);
    for (const Target& target : m_targets) {
        ++m_starts[cellOf(target) + 1];
    }
    for (std::size_t cell = 1; cell < m_starts.size(); ++cell) {
        m_starts[cell] += m_starts[cell - 1];
    }
    std::vector<std::uint16_t> next(m_starts.begin(), m_starts.end() - 1);
    m_order.resize(m_targets.size());
    for (std::size_t index = 0; index < m_targets.size(); ++index) {
        m_order[next[cellOf(m_targets[index])]++] = static_cast<std::uint8_t>(index);
    }
}

}  // namespace gk::fingerprint
