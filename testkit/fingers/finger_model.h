#pragma once

#include <cstdint>
#include <vector>

#include "fingerprint/format/geometry.h"

namespace gk::testkit {

using fingerprint::Vector;

/// Random numbers that are the same with every standard library.
class CDice {
public:
    explicit CDice(std::uint64_t seed) : m_state(seed) {}

    float Between(float low, float high);
    Vector InSquare(float reach) { return {Between(-reach, reach), Between(-reach, reach)}; }
    bool Chance(float probability) { return Between(0, 1) < probability; }

private:
    std::uint64_t m_state;
};

/// The skin of a synthetic finger, around the origin.
///
/// Its ridges are the crests of a wave that spreads from a straight spine, which gives loops, whorls and arches. Each
/// minutia adds a spiral of one turn to the wave's phase, and so one ridge on one side of itself. The minutiae are
/// therefore known without drawing anything.
class CFingerModel {
public:
    struct Spiral {
        Vector position;
        float sense;  ///< 1 or -1.
    };

    explicit CFingerModel(std::uint32_t finger);

    const std::vector<Spiral>& Spirals() const { return m_spirals; }

    /// 1 on the crest of a ridge, -1 in a valley.
    float Height(Vector at) const;

    /// Along the ridges. At a spiral with a positive sense it points to the side with the extra ridge.
    Vector Along(Vector at) const;

private:
    Vector FromSpine(Vector at) const;

    Vector m_spineStart;
    Vector m_spineAxis;
    float m_spineLength;
    float m_frequency;
    std::vector<Spiral> m_spirals;
};

}  // namespace gk::testkit
