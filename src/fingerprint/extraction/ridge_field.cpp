#include "fingerprint/extraction/ridge_field.h"

#include <algorithm>
#include <vector>

namespace gk::fingerprint {
namespace {

// Widths of Gaussians, in pixels.
constexpr float kNoiseSigma = 0.9F;
constexpr float kBrightnessSigma = 4.0F;

// Widths of Gaussians, in blocks.
constexpr float kContrastSigma = 1.5F;
constexpr float kFineFlowSigma = 1.5F;
constexpr float kBroadFlowSigma = 4.0F;
constexpr float kOutlineSigma = 2.5F;

/// The broad flow bridges scars and creases, where the fine one has no opinion.
constexpr float kBroadFlowWeight = 0.7F;

/// Contrasts are judged against that which this share of the blocks stays under, so sensors need no settings.
constexpr float kReferenceShare = 0.95F;

/// Skin has at least this much of the reference contrast, and this much coherence.
constexpr float kMinSkinContrast = 0.2F;
constexpr float kMinSkinCoherence = 0.3F;

/// Keeps the noise of the background from being raised to full contrast.
constexpr float kContrastFloor = 0.1F;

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
    const int width = image.Width();
    const int height = image.Height();
    const int columns = width / kBlockSize;
    const int rows = height / kBlockSize;

    const CPlane<float> smooth = image.Blurred(kNoiseSigma);
    const CPlane<float> brightness = image.Blurred(kBrightnessSigma);
    const auto relief = [&](int x, int y) { return smooth(x, y) - brightness(x, y); };
    const auto variance =
        BlockMeans(width, height, [&](int x, int y) { return Square(relief(x, y)); }).Blurred(kContrastSigma);
    const auto contrast =
        CPlane<float>::Generate(columns, rows, [&](int x, int y) { return std::sqrt(variance(x, y)); });
    const float reference = ReferenceContrast(contrast);
    m_normalised = CPlane<float>::Generate(width, height, [&](int x, int y) {
        return relief(x, y) / (AtPixel(contrast, PixelPosition(x, y)) + kContrastFloor * reference);
    });

    const auto flow = BlockMeans(width, height, [&](int x, int y) {
        const Vector along = Gradient(m_normalised, x, y).Perpendicular();
        return along.Turned(along);
    });
    const auto energy = BlockMeans(width, height, [&](int x, int y) {
                            return Gradient(m_normalised, x, y).SquaredLength();
                        }).Blurred(kFineFlowSigma);
    const auto fine = flow.Blurred(kFineFlowSigma);
    const auto broad = flow.Blurred(kBroadFlowSigma);
    m_flow = CPlane<Vector>::Generate(columns, rows,
                                      [&](int x, int y) { return fine(x, y) + broad(x, y) * kBroadFlowWeight; });
    m_coherence = CPlane<float>::Generate(columns, rows,
                                          [&](int x, int y) { return fine(x, y).Length() / (energy(x, y) + kTiny); });

    const auto skin = CPlane<float>::Generate(columns, rows, [&](int x, int y) {
        return contrast(x, y) > kMinSkinContrast * reference && m_coherence(x, y) > kMinSkinCoherence;
    });
    m_depth = DepthInside(skin.Blurred(kOutlineSigma));
}

Vector CRidgeField::Along(Vector at) const {
    return Vector::FromRadians(AtPixel(m_flow, at).Radians() / 2);
}

}  // namespace gk::fingerprint
