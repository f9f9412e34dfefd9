#include "fingerprint/matching/stretch.h"

#include <algorithm>
#include <cstddef>

#include "fingerprint/matching/lanes.h"

namespace gk::fingerprint {
namespace {

/// A pair's pull on the skin around it fades over this distance, and against this much stiffness.
constexpr float kPullRadius = 40.0F;
constexpr float kStiffness = 0.11F;

/// Resists stretching and shearing, like pairs at this distance that have not moved.
constexpr float kElasticRadius = 10.0F;

// How far a minutia may lie from where it is expected: pixels, and more for each pixel to the nearest pair.
constexpr float kBaseTolerance = 11.0F;
constexpr float kToleranceGrowth = 0.052F;

/// The tolerance stops growing at this distance.
constexpr float kMaxReach = 200.0F;

using namespace lanes;

// Every function that takes or returns lanes is inlined into a kernel below.
#pragma GCC diagnostic ignored "-Wpsabi"

/// A `Vector` of each minutia at hand.
struct Vectors {
    Numbers x;
    Numbers y;

    Vectors operator+(const Vectors& other) const { return {x + other.x, y + other.y}; }
    Vectors operator-(const Vectors& other) const { return {x - other.x, y - other.y}; }
    Vectors operator*(Numbers factor) const { return {x * factor, y * factor}; }
    Vectors& operator+=(const Vectors& other) { return *this = *this + other; }

    Numbers Dot(const Vectors& other) const { return x * other.x + y * other.y; }
    Numbers SquaredLength() const { return Dot(*this); }
    Vectors Perpendicular() const { return {-y, x}; }

    static Vectors Of(Vector vector) { return {Same(vector.x), Same(vector.y)}; }
};

/// Two by two, as its columns.
struct Matrix {
    Vectors first;
    Vectors second;

    void AddProduct(const Vectors& column, const Vectors& row) {
        first += column * row.x;
        second += column * row.y;
    }

    Vectors Times(const Vectors& vector) const { return first * vector.x + second * vector.y; }

    /// The vector that `Times` turns into the given one.
    Vectors Solve(const Vectors& product) const {
        const Numbers determinant = first.Perpendicular().Dot(second);
        return Vectors{product.Perpendicular().Dot(second), first.Perpendicular().Dot(product)} *
               (Same(1) / determinant);
    }
};

struct Expectations {
    Vectors position;
    Vectors direction;
    Numbers tolerance;
};

/// Fits the stretch around each minutia at hand; `features` are their indices, which their own anchors carry.
[[gnu::always_inline]] inline Expectations Expect(Integers features, const Vectors& aligned, const Vectors& direction,
                                                  std::span<const Anchor> anchors) {
    Numbers total = Same(kStiffness);
    Vectors offsets = Vectors::Of({});
    Vectors residuals = Vectors::Of({});
    Matrix spread{Vectors::Of({Square(kElasticRadius), 0}), Vectors::Of({0, Square(kElasticRadius)})};
    Matrix pull{Vectors::Of({}), Vectors::Of({})};
    Numbers nearest = Same(Square(kMaxReach));
    for (const Anchor& anchor : anchors) {
        const Integers isOther = features != SameInteger(anchor.probe);
        const Vectors offset = Vectors::Of(anchor.position) - aligned;
        const Numbers distance = offset.SquaredLength();
        const Numbers closeness = Same(Square(kPullRadius)) / (Same(Square(kPullRadius)) + distance);
        // Adding a weight of zero leaves every sum as it was, to the bit: none of them starts as minus zero.
        const Numbers weight = Select(isOther, closeness * closeness, Same(0));
        total += weight;
        offsets += offset * weight;
        residuals += Vectors::Of(anchor.residual) * weight;
        spread.AddProduct(offset * weight, offset);
        pull.AddProduct(Vectors::Of(anchor.residual) * weight, offset);
        nearest = Select(isOther, Min(nearest, distance), nearest);
    }
    const Vectors centre = offsets * (Same(1) / total);
    spread.AddProduct(offsets * Same(-1), centre);
    pull.AddProduct(residuals * Same(-1), centre);
    const auto stretch = [&](const Vectors& offset) { return pull.Times(spread.Solve(offset)); };

    const Vectors stretched = direction + stretch(direction);
    return {.position = aligned + residuals * (Same(1) / total) - stretch(centre),
            .direction = stretched * (Same(1) / Root(stretched.SquaredLength())),
            .tolerance = Same(kBaseTolerance) + Same(kToleranceGrowth) * Root(nearest)};
}

struct Inputs {
    std::span<const Vector> aligned;
    std::span<const Vector> directions;
    std::span<const Anchor> anchors;
    std::span<Expectation> expected;
};

/// Its callers flatten it, so that it is compiled for their processor.
[[gnu::always_inline]] inline void ExpectInLanes(const Inputs& inputs) {
    for (std::size_t first = 0; first < inputs.aligned.size(); first += kLanes) {
        // Lanes past the last minutia are filled with a harmless one, whose result is dropped.
        Integers features{};
        Vectors aligned = Vectors::Of({});
        Vectors directions = Vectors::Of({1, 0});
        const std::size_t count = std::min(kLanes, inputs.aligned.size() - first);
        for (std::size_t lane = 0; lane < count; ++lane) {
            features[lane] = static_cast<std::int32_t>(first + lane);
            aligned.x[lane] = inputs.aligned[first + lane].x;
            aligned.y[lane] = inputs.aligned[first + lane].y;
            directions.x[lane] = inputs.directions[first + lane].x;
            directions.y[lane] = inputs.directions[first + lane].y;
        }
        for (std::size_t lane = count; lane < kLanes; ++lane) {
            features[lane] = -1;
        }
        const Expectations expected = Expect(features, aligned, directions, inputs.anchors);
        for (std::size_t lane = 0; lane < count; ++lane) {
            inputs.expected[first + lane] = {.position = {expected.position.x[lane], expected.position.y[lane]},
                                             .direction = {expected.direction.x[lane], expected.direction.y[lane]},
                                             .tolerance = expected.tolerance[lane]};
        }
    }
}

[[gnu::flatten]] void ExpectPortably(const Inputs& inputs) {
    ExpectInLanes(inputs);
}

#ifdef __x86_64__
[[gnu::target("avx2"), gnu::flatten]] void ExpectWithAvx2(const Inputs& inputs) {
    ExpectInLanes(inputs);
}
#endif

/// Not every processor has the instructions, so only this function is compiled to use them. Fused multiplication and
/// addition would round differently, so it is not among them.
auto* ChooseExpect() {
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx2")) return ExpectWithAvx2;
#endif
    return ExpectPortably;
}

const auto kExpect = ChooseExpect();

}  // namespace

void ExpectPartners(std::span<const Vector> aligned, std::span<const Vector> directions,
                    std::span<const Anchor> anchors, std::span<Expectation> expected) {
    kExpect({.aligned = aligned, .directions = directions, .anchors = anchors, .expected = expected});
}

}  // namespace gk::fingerprint
