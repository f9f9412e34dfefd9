#include "fingerprint/extraction/ridge_filter.h"

#include <algorithm>
#include <vector>

namespace gk::fingerprint {
namespace {

// The filter is separable: a Gaussian along the ridges, then a wave under a Gaussian across them.
constexpr float kAlongSigma = 4.5F;
constexpr float kAlongStep = 1.5F;
constexpr float kAcrossSigmaInPeriods = 0.45F;
constexpr int kStepsPerPeriod = 6;

// The distance between ridges at about 500 dpi, in pixels.
constexpr float kMinPeriod = 6.0F;
constexpr float kMaxPeriod = 13.0F;

/// Noise and sharp edges make ridges seem closer than they are.
constexpr float kPeriodCorrection = 1.05F;

/// In blocks.
constexpr float kPeriodSigma = 5.0F;

/// For each pixel, the step from one tap of a filter to the next; zero off the finger.
using Steps = CPlane<Vector>;

std::size_t KernelSize(float sigma) {
    return static_cast<std::size_t>(2.2F * sigma) + 1;
}

/// One half of a symmetric kernel: a wave of so many radians a tap under a Gaussian. It passes that wave unchanged.
std::vector<float> GaborKernel(float sigma, float frequency) {
    std::vector<float> kernel(KernelSize(sigma));
    float gain = -1;
    for (std::size_t tap = 0; tap < kernel.size(); ++tap) {
        const float wave = std::cos(frequency * tap);
        kernel[tap] = std::exp(-Square(tap / sigma) / 2) * wave;
        gain += 2 * kernel[tap] * wave;
    }
    for (float& weight : kernel) {
        weight /= gain;
    }
    return kernel;
}

CPlane<float> Convolve(const CPlane<float>& image, const Steps& steps, const std::vector<float>& kernel) {
    return CPlane<float>::Generate(image.Width(), image.Height(), [&](int x, int y) {
        const Vector step = steps(x, y);
        if (step.SquaredLength() == 0) return 0.0F;
        const Vector centre = PixelPosition(x, y);
        float sum = image(x, y) * kernel[0];
        for (std::size_t tap = 1; tap < kernel.size(); ++tap) {
            sum += (image.Interpolated(centre + step * tap) + image.Interpolated(centre - step * tap)) * kernel[tap];
        }
        return sum;
    });
}

/// The slope of a wave is its height times its frequency.
CPlane<float> MeasurePeriods(const CPlane<float>& ridges) {
    const auto power = [&](auto valueAt) {
        return BlockMeans(ridges.Width(), ridges.Height(), valueAt).Blurred(kPeriodSigma);
    };
    const auto heights = power([&](int x, int y) { return Square(ridges(x, y)); });
    const auto slopes = power([&](int x, int y) {
        return Square(ridges.Clamped(x + 1, y) - ridges(x, y)) + Square(ridges.Clamped(x, y + 1) - ridges(x, y));
    });
    return CPlane<float>::Generate(heights.Width(), heights.Height(), [&](int x, int y) {
        if (slopes(x, y) <= 0) return kMaxPeriod;
        const float period = 2 * kPi * std::sqrt(heights(x, y) / slopes(x, y));
        return std::clamp(period * kPeriodCorrection, kMinPeriod, kMaxPeriod);
    });
}

}  // namespace

float AlongReach() {
    return static_cast<float>(KernelSize(kAlongSigma / kAlongStep) - 1) * kAlongStep;
}

CPlane<float> FilterRidges(const CRidgeField& field) {
    const CPlane<float>& image = field.Normalised();
    const auto along = Steps::Generate(image.Width(), image.Height(), [&](int x, int y) {
        const Vector at = PixelPosition(x, y);
        return field.Depth(at) > 0 ? field.Along(at) * kAlongStep : Vector{};
    });
    const CPlane<float> combed = Convolve(image, along, GaborKernel(kAlongSigma / kAlongStep, 0));

    const CPlane<float> periods = MeasurePeriods(combed);
    const auto across = Steps::Generate(image.Width(), image.Height(), [&](int x, int y) {
        return along(x, y).Perpendicular() * (AtPixel(periods, PixelPosition(x, y)) / kStepsPerPeriod / kAlongStep);
    });
    return Convolve(combed, across, GaborKernel(kAcrossSigmaInPeriods * kStepsPerPeriod, 2 * kPi / kStepsPerPeriod));
}

}  // namespace gk::fingerprint
