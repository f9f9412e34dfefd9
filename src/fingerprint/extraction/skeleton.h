#pragma once

#include <cstdint>
#include <vector>

#include "fingerprint/extraction/plane.h"

namespace gk::fingerprint {

/// A point where the centre line of a ridge ends or forks.
struct Junction {
    Vector position;
    bool fork = false;

    /// The sum of the ways that its branches take: it points to the side with more of them.
    Vector branches;

    /// The length of the shortest branch that runs into another junction; large when none does soon.
    int freeLength = 0;
};

/// Thins the positive parts of the image to lines one pixel wide and finds their junctions.
std::vector<Junction> FindJunctions(const CPlane<float>& ridges);

}  // namespace gk::fingerprint
