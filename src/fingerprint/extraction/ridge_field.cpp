#include "fingerprint/extraction/ridge_field.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace gk::fingerprint {
namespace {

// Widths of Gaussians, in pixels.
constexpr float kNoiseSigma = 0.8F;
constexpr float kBrightnessSigma = 4.0F;

// Widths of Gaussians, in blocks.
constexpr float kContrastSigma = 1.5F;
constexpr float kFineFlowSigma = 2.0F;
constexpr float kBroadFlowSigma = 4.0F;
constexpr float kOutlineSigma = 2.5F;

/// The broad flow bridges scars and creases, where the fine one has no opinion.
constexpr float kBroadFlowWeight = 0.7F;

/// Contrasts are judged against that which this share of the blocks stays under, so sensors need no settings.
constexpr float kReferenceShare = 0.95F;

/// Skin shows by its contrast and by its coherence; much of one makes up for little of the other.
constexpr float kMinSkinEvidence = 0.09F;
constexpr float kCoherenceAllowance = 0.3F;

/// Keeps the noise of the background from being raised to full contrast.
constexpr float kContrastFloor = 0.13F;

/// The frame of a sensor and the rim of a shadow have contrast and a direction too, and the same in every image. Unlike
/// ridges they change the brightness: so much of its squared slope is taken off the variance.
constexpr float kEdgeWeight = 3.5F;

constexpr float kTiny = 1e-3F;

float ReferenceContrast(const CPlane<float>& contrast) {
    std::vector<float> values = contrast.Values();
    const auto reference = values.begin() + static_cast<int>(kReferenceShare * values.size());
    std::nth_element(values.begin(), reference, values.end());
    return std::max(*reference, 1.0F);
}

Vector Gradient(const CPlane<float>& image, int x, int y) {
    return {image.Clamped(x + 1, y) - image.Clamped(x - 1, y), image.Clamped(x, y + 1) - image.Clamped(x, y - 1)};
}

/// For each block, the root of the local mean of `squareAt(x, y)`, or 0 where that mean is negative.
template <class Function>
CPlane<float> LocalAmplitude(int width, int height, Function squareAt) {
    CPlane<float> blocks = BlockMeans(width, height, squareAt).Blurred(kContrastSigma);
    blocks.ForEach([&](int x, int y) { blocks(x, y) = std::sqrt(std::max(blocks(x, y), 0.0F)); });
    return blocks;
}

/// For each block of the skin, the distance in pixels to the nearest one that is not, or to the image's edge.
CPlane<float> DepthInside(const CPlane<float>& skin) {
    constexpr float kFar = 1e4F;
    auto depth = CPlane<float>::Generate(skin.Width(), skin.Height(),
                                         [&](int x, int y) { return skin(x, y) > 0.5F ? kFar : 0; });
    const auto relax = [&depth](int x, int y, int back) {
        const auto at = [&](int column, int row) { return depth.Contains(column, row) ? depth(column, row) : 0; };
        const float straight = std::min(at(x + back, y), at(x, y + back)) + kBlockSize;
        const float diagonal =
            std::min(at(x - 1, y + back), at(x + 1, y + back)) + kBlockSize * std::numbers::sqrt2_v<float>;
        depth(x, y) = std::min({depth(x, y), straight, diagonal});
    };
    depth.ForEach([&](int x, int y) { relax(x, y, -1); });
    depth.ForEach([&](int x, int y) { relax(depth.Width() - 1 - x, depth.Height() - 1 - y, 1); });
    return depth;
}

}  // namespace

CRidgeField::CRidgeField(const CPlane<float>& image) {
    const CPlane<float> ridgeContrast = Normalise(image);
    FindFlow();
    const auto skin = CPlane<float>::Generate(m_flow.Width(), m_flow.Height(), [&](int x, int y) {
        return ridgeContrast(x, y) * Square(m_coherence(x, y) + kCoherenceAllowance) > kMinSkinEvidence;
    });
    m_depth = DepthInside(skin.Blurred(kOutlineSigma));
}

CPlane<float> CRidgeField::Normalise(const CPlane<float>& image) {
    const int width = image.Width();
    const int height = image.Height();
    const CPlane<float> smooth = image.Blurred(kNoiseSigma);
    const CPlane<float> brightness = image.Blurred(kBrightnessSigma);
    const auto relief = [&](int x, int y) { return smooth(x, y) - brightness(x, y); };

    const auto contrast = LocalAmplitude(width, height, [&](int x, int y) { return Square(relief(x, y)); });
    auto ridgeContrast = LocalAmplitude(width, height, [&](int x, int y) {
        return Square(relief(x, y)) - kEdgeWeight * Gradient(brightness, x, y).SquaredLength();
    });
    const float reference = ReferenceContrast(ridgeContrast);
    m_normalised = CPlane<float>::Generate(width, height, [&](int x, int y) {
        return relief(x, y) / (AtPixel(contrast, PixelPosition(x, y)) + kContrastFloor * reference);
    });
    ridgeContrast.ForEach([&](int x, int y) { ridgeContrast(x, y) /= reference; });
    return ridgeContrast;
}

void CRidgeField::FindFlow() {
    const auto doubled = CPlane<Vector>::Generate(m_normalised.Width(), m_normalised.Height(), [&](int x, int y) {
        const Vector along = Gradient(m_normalised, x, y).Perpendicular();
        return along.Turned(along);
    });
    const auto flow = BlockMeans(doubled.Width(), doubled.Height(), [&](int x, int y) { return doubled(x, y); });
    const auto energy =
        BlockMeans(doubled.Width(), doubled.Height(), [&](int x, int y) { return doubled(x, y).Length(); });

    const auto fine = flow.Blurred(kFineFlowSigma);
    const auto broad = flow.Blurred(kBroadFlowSigma);
    const auto fineEnergy = energy.Blurred(kFineFlowSigma);
    m_flow = CPlane<Vector>::Generate(flow.Width(), flow.Height(),
                                      [&](int x, int y) { return fine(x, y) + broad(x, y) * kBroadFlowWeight; });
    m_coherence = CPlane<float>::Generate(
        flow.Width(), flow.Height(), [&](int x, int y) { return fine(x, y).Length() / (fineEnergy(x, y) + kTiny); });
}

Vector CRidgeField::Along(Vector at) const {
    return Vector::FromRadians(AtPixel(m_flow, at).Radians() / 2);
}

}  // namespace gk::fingerprint
