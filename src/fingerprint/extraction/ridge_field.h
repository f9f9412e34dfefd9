#pragma once

#include "fingerprint/extraction/plane.h"

namespace gk::fingerprint {

/// How the ridges of an image run, and where there are any. Positions are in pixels.
class CRidgeField {
public:
    /// Takes an image of at least two by two blocks in which ridges are high.
    explicit CRidgeField(const CPlane<float>& image);

    /// The image with the same brightness, 0, and the same contrast, about 1, all over the finger.
    const CPlane<float>& Normalised() const { return m_normalised; }

    /// A unit vector along the ridges, in either of the two senses.
    Vector Along(Vector at) const;

    /// From 0 for noise to 1 for clean parallel ridges.
    float Coherence(Vector at) const { return AtPixel(m_coherence, at); }

    /// How far inside the finger's outline a point lies; 0 outside.
    float Depth(Vector at) const { return AtPixel(m_depth, at); }

private:
    /// Returns the contrast of the ridges in each block, about 1 in the best parts.
    CPlane<float> Normalise(const CPlane<float>& image);
    void FindFlow();

    CPlane<float> m_normalised;
    CPlane<Vector> m_flow;  ///< With doubled angles, so that opposite senses add up instead of cancelling.
    CPlane<float> m_coherence;
    CPlane<float> m_depth;
};

}  // namespace gk::fingerprint
