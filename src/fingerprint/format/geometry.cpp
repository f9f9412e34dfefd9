#include "fingerprint/format/geometry.h"

#include <array>

namespace gk::fingerprint {

Vector UnitVector(Angle angle) {
    static const std::array<Vector, kFullTurn> kTable = [] {
        std::array<Vector, kFullTurn> table;
        for (int step = 0; step < kFullTurn; ++step) {
            table[step] = Vector::FromRadians(static_cast<float>(step) * kPi / kHalfTurn);
        }
        return table;
    }();
    return kTable[angle];
}

}  // namespace gk::fingerprint
