#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fingerprint/format/template.h"

namespace gk::fingerprint {

/// The surroundings of a minutia as seen from it, so that turning and shifting the finger does not change them. The
/// base of the cylinder is a disc of cells, its height the direction; a bit is set where a neighbour lies near.
struct Cylinder {
    std::array<std::uint64_t, 4> words{};

    /// Always inlined, so that it is compiled for the processor that its caller is compiled for.
    [[gnu::always_inline]] int CommonBits(const Cylinder& other) const {
        return __builtin_popcountll(words[0] & other.words[0]) + __builtin_popcountll(words[1] & other.words[1]) +
               __builtin_popcountll(words[2] & other.words[2]) + __builtin_popcountll(words[3] & other.words[3]);
    }
};

/// A minutia with what the matcher derives from its neighbours.
struct Feature {
    Cylinder cylinder;
    Minutia minutia;

    /// Turns common bits into a similarity: about `kScaleUnit` over the root of the number of bits.
    std::uint16_t scale = 0;

    /// How alike the surroundings of this feature of a probe and one of a stored template are, from 0 for nothing in
    /// common towards 1, as the likenesses of a comparison are found.
    float SimilarityTo(const Feature& stored) const;
};

inline constexpr float kScaleUnit = 4096;

inline float Feature::SimilarityTo(const Feature& stored) const {
    return static_cast<float>(cylinder.CommonBits(stored.cylinder) * scale) * (stored.scale / Square(kScaleUnit));
}

/// A template that is ready to be compared. It takes up to 2.9 kB.
struct PreparedTemplate {
    std::vector<Feature> features;  ///< By rising direction; at most `kMaxMinutiae`, which the matcher has room for.
    COrientationGrid grid;
};

/// Of a template of more than `kMaxMinutiae` minutiae, only the clearest are kept, as if it held no others.
PreparedTemplate Prepare(const Template& impression);

}  // namespace gk::fingerprint
