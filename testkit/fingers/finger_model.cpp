#include "testkit/fingers/finger_model.h"

#include <algorithm>
#include <complex>

namespace gk::testkit {
namespace {

using fingerprint::kPi;
using fingerprint::Square;

constexpr std::size_t kSpiralCount = 56;
constexpr float kSkinWidth = 250;
constexpr float kSkinHeight = 310;
constexpr float kSpiralSpacing = 22;

/// The ridges turn too sharply for a minutia near the spine.
constexpr float kSpineClearance = 16;

}  // namespace

float CDice::Between(float low, float high) {
    // SplitMix64, whose streams are unrelated even for neighbouring seeds.
    std::uint64_t bits = m_state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return low + (high - low) * static_cast<float>(bits >> 40) / (1 << 24);
}

CFingerModel::CFingerModel(std::uint32_t finger) {
    CDice dice(finger);
    m_spineStart = dice.InSquare(60);
    m_spineAxis = Vector::FromRadians(dice.Between(0, kPi));
    m_spineLength = dice.Between(0, 300);
    m_frequency = 2 * kPi / dice.Between(8.5F, 9.5F);

    while (m_spirals.size() < kSpiralCount) {
        const Vector at{kSkinWidth * dice.Between(-0.5F, 0.5F), kSkinHeight * dice.Between(-0.5F, 0.5F)};
        const bool isCrowded = std::ranges::any_of(m_spirals, [at](const Spiral& other) {
            return (other.position - at).SquaredLength() < Square(kSpiralSpacing);
        });
        if (isCrowded || FromSpine(at).Length() < kSpineClearance) continue;
        m_spirals.push_back({.position = at, .sense = m_spirals.size() % 2 == 0 ? 1.0F : -1.0F});
    }
}

float CFingerModel::Height(Vector at) const {
    // Multiplying adds the angles, with one arc tangent for all spirals.
    std::complex<double> product = 1;
    for (const Spiral& spiral : m_spirals) {
        const Vector offset = at - spiral.position;
        product *= std::complex<double>(offset.x, offset.y * spiral.sense);
    }
    return std::cos(m_frequency * FromSpine(at).Length() + static_cast<float>(std::arg(product)));
}

Vector CFingerModel::Along(Vector at) const {
    // Keeps a spiral from turning the ridges in its own centre.
    constexpr float kSoftening = 50;
    const Vector outwards = FromSpine(at);
    Vector slope = outwards * (m_frequency / std::max(outwards.Length(), 1.0F));
    for (const Spiral& spiral : m_spirals) {
        const Vector offset = at - spiral.position;
        slope += offset.Perpendicular() * (spiral.sense / (offset.SquaredLength() + kSoftening));
    }
    return slope.Perpendicular() * -1;
}

Vector CFingerModel::FromSpine(Vector at) const {
    const Vector offset = at - m_spineStart;
    return offset - m_spineAxis * std::clamp(offset.Dot(m_spineAxis), 0.0F, m_spineLength);
}

}  // namespace gk::testkit
