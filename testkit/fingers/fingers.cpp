#include "testkit/fingers/fingers.h"

#include <algorithm>

#include "fingerprint/format/record.h"
#include "fingerprint/format/template.h"
#include "testkit/fingers/finger_model.h"

namespace gk::testkit {
namespace {

using namespace fingerprint;

constexpr int kWidth = 272;
constexpr int kHeight = 336;
constexpr Vector kMiddle{kWidth / 2.0F, kHeight / 2.0F};

/// The half axes of the oval that touches the glass.
constexpr Vector kContact{128, 160};

constexpr float kMaxTurn = 0.25F;
constexpr float kMaxShift = 12;

// What an extractor gets wrong.
constexpr float kMissedShare = 0.05F;
constexpr float kPositionError = 1.5F;
constexpr float kDirectionError = 0.06F;

// Grey levels.
constexpr float kPaper = 230;
constexpr float kInk = 170;
constexpr float kNoise = 25;

/// How a finger lies on the glass.
struct Placement {
    Placement(FingerNumber finger, int impression)
        : dice(std::uint64_t{finger} | static_cast<std::uint64_t>(impression + 1) << 32),
          rotation(Vector::FromRadians(dice.Between(-kMaxTurn, kMaxTurn))),
          origin(kMiddle + dice.InSquare(kMaxShift)) {}

    Vector ToGlass(Vector onSkin) const { return onSkin.Turned(rotation) + origin; }
    Vector ToSkin(Vector onGlass) const { return (onGlass - origin).TurnedBack(rotation); }

    CDice dice;
    Vector rotation;
    Vector origin;
};

/// 1 in the middle of the oval, fading to 0 at its rim.
float Pressure(Vector onGlass) {
    constexpr float kRimSteepness = 8;
    const Vector offset = onGlass - kMiddle;
    return std::clamp(kRimSteepness * (1 - Square(offset.x / kContact.x) - Square(offset.y / kContact.y)), 0.0F, 1.0F);
}

}  // namespace

Image FingerImage(FingerNumber finger, int impression) {
    const CFingerModel model(finger);
    Placement placement(finger, impression);
    Image image{.width = kWidth, .height = kHeight};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Vector at{static_cast<float>(x), static_cast<float>(y)};
            const float pressure = Pressure(at);
            const float ink = pressure > 0 ? kInk * pressure * (1 + model.Height(placement.ToSkin(at))) / 2 : 0;
            image.pixels.push_back(static_cast<std::uint8_t>(kPaper - ink + placement.dice.Between(-kNoise, kNoise)));
        }
    }
    return image;
}

Bytes FingerTemplate(FingerNumber finger, int impression) {
    const CFingerModel model(finger);
    Placement placement(finger, impression);
    CDice& dice = placement.dice;

    Template result{.grid = COrientationGrid::Covering(kWidth, kHeight)};
    for (int cell = 0; cell < result.grid.CellCount(); ++cell) {
        const Vector at = result.grid.Centre(cell);
        if (Pressure(at) < 1) continue;
        result.grid.SetOrientation(cell, model.Along(placement.ToSkin(at)).Turned(placement.rotation));
    }
    for (const CFingerModel::Spiral& spiral : model.Spirals()) {
        const Vector at = placement.ToGlass(spiral.position) + dice.InSquare(kPositionError);
        if (Pressure(at) < 1 || dice.Chance(kMissedShare)) continue;
        const Vector error = Vector::FromRadians(dice.Between(-kDirectionError, kDirectionError));
        const Vector direction = (model.Along(spiral.position) * spiral.sense).Turned(placement.rotation).Turned(error);
        result.minutiae.push_back({.x = static_cast<std::int16_t>(at.x),
                                   .y = static_cast<std::int16_t>(at.y),
                                   .direction = ToAngle(direction),
                                   .fork = dice.Chance(0.5F),
                                   .quality = kMaxMinutiaQuality});
    }
    return EncodeTemplate(result);
}

Fingers EnrolledFingers(const std::vector<FingerNumber>& fingers) {
    Fingers enrolled;
    for (const FingerNumber finger : fingers) {
        enrolled.push_back({.id = static_cast<std::uint8_t>(enrolled.size() + 1),
                            .samples = {FingerTemplate(finger, 0), FingerTemplate(finger, 1)}});
    }
    return enrolled;
}

std::string EnrolledText(const std::vector<FingerNumber>& fingers) {
    return FingersToText(EnrolledFingers(fingers));
}

std::string CapturedText(FingerNumber finger, int impression) {
    return FingersToText({{.samples = {FingerTemplate(finger, impression)}}});
}

Template Lattice(std::size_t count, const std::function<std::uint8_t(std::size_t)>& quality) {
    Template lattice{.grid = COrientationGrid::Covering(12 * 16, 12 * 15)};
    for (int cell = 0; cell < lattice.grid.CellCount(); ++cell) {
        lattice.grid.SetOrientation(cell, UnitVector(cell));
    }
    for (std::size_t index = 0; index < count; ++index) {
        lattice.minutiae.push_back({.x = static_cast<std::int16_t>(index % 10 * 18),
                                    .y = static_cast<std::int16_t>(index / 10 * 18),
                                    .direction = static_cast<Angle>(index * 37),
                                    .fork = index % 2 == 1,
                                    .quality = quality(index)});
    }
    return lattice;
}

}  // namespace gk::testkit
