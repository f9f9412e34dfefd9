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

// How far a minutia may lie from where it is expected: pixels, and more for each pixel to the nearest pair, as skin
// that is pressed unevenly moves further from where the pairs hold it the further it lies from them. The growth is the
// one of 0.04 to 0.11 that bench_fingerprint's choice, which each of its tuning sensors left out in turn checks, takes
// on all of them.
constexpr float kBaseTolerance = 11.0F;
constexpr float kToleranceGrowth = 0.09F;

/// The tolerance stops growing at this distance.
constexpr float kMaxReach = 200.0F;

// Every function that takes or returns lanes is inlined into a kernel below.
#pragma GCC diagnostic ignored "-Wpsabi"

/// A `Vector` of each minutia at hand.
template <class Lanes>
struct Vectors {
    using Numbers = typename Lanes::Numbers;

    Numbers x;
    Numbers y;

    Vectors operator+(const Vectors& other) const { return {x + other.x, y + other.y}; }
    Vectors operator-(const Vectors& other) const { return {x - other.x, y - other.y}; }
    Vectors operator*(Numbers factor) const { return {x * factor, y * factor}; }
    Vectors& operator+=(const Vectors& other) { return *this = *this + other; }

    Numbers Dot(const Vectors& other) const { return x * other.x + y * other.y; }
    Numbers SquaredLength() const { return Dot(*this); }
    Vectors Perpendicular() const { return {-y, x}; }

    static Vectors Of(Vector vector) { return {Lanes::Same(vector.x), Lanes::Same(vector.y)}; }
};

/// Two by two, as its columns.
template <class Lanes>
struct Matrix {
    Vectors<Lanes> first;
    Vectors<Lanes> second;

    void AddProduct(const Vectors<Lanes>& column, const Vectors<Lanes>& row) {
        first += column * row.x;
        second += column * row.y;
    }

    Vectors<Lanes> Times(const Vectors<Lanes>& vector) const { return first * vector.x + second * vector.y; }

    /// The vector that `Times` turns into the given one.
    Vectors<Lanes> Solve(const Vectors<Lanes>& product) const {
        const typename Lanes::Numbers determinant = first.Perpendicular().Dot(second);
        return Vectors<Lanes>{product.Perpendicular().Dot(second), first.Perpendicular().Dot(product)} *
               (Lanes::Same(1) / determinant);
    }
};

template <class Lanes>
struct Expectations {
    Vectors<Lanes> position;
    Vectors<Lanes> direction;
    typename Lanes::Numbers tolerance;
};

/// Fits the stretch around each minutia at hand; `features` are their indices, which their own anchors carry.
template <class Lanes>
[[gnu::always_inline]] inline Expectations<Lanes> Expect(typename Lanes::Integers features,
                                                         const Vectors<Lanes>& aligned, const Vectors<Lanes>& direction,
                                                         std::span<const Anchor> anchors) {
    using Numbers = typename Lanes::Numbers;
    using Vectors = Vectors<Lanes>;
    Numbers total = Lanes::Same(kStiffness);
    Vectors offsets = Vectors::Of({});
    Vectors residuals = Vectors::Of({});
    Matrix<Lanes> spread{Vectors::Of({Square(kElasticRadius), 0}), Vectors::Of({0, Square(kElasticRadius)})};
    Matrix<Lanes> pull{Vectors::Of({}), Vectors::Of({})};
    Numbers nearest = Lanes::Same(Square(kMaxReach));
    for (const Anchor& anchor : anchors) {
        const typename Lanes::Integers isOther = features != Lanes::SameInteger(anchor.probe);
        const Vectors offset = Vectors::Of(anchor.position) - aligned;
        const Numbers distance = offset.SquaredLength();
        const Numbers closeness = Lanes::Same(Square(kPullRadius)) / (Lanes::Same(Square(kPullRadius)) + distance);
        // Adding a weight of zero leaves every sum as it was, to the bit: none of them starts as minus zero.
        const Numbers weight = Lanes::Select(isOther, closeness * closeness, Lanes::Same(0));
        total += weight;
        offsets += offset * weight;
        residuals += Vectors::Of(anchor.residual) * weight;
        spread.AddProduct(offset * weight, offset);
        pull.AddProduct(Vectors::Of(anchor.residual) * weight, offset);
        nearest = Lanes::Select(isOther, Lanes::Min(nearest, distance), nearest);
    }
    const Vectors centre = offsets * (Lanes::Same(1) / total);
    spread.AddProduct(offsets * Lanes::Same(-1), centre);
    pull.AddProduct(residuals * Lanes::Same(-1), centre);
    const auto stretch = [&](const Vectors& offset) { return pull.Times(spread.Solve(offset)); };

    const Vectors stretched = direction + stretch(direction);
    return {.position = aligned + residuals * (Lanes::Same(1) / total) - stretch(centre),
            .direction = stretched * (Lanes::Same(1) / Lanes::Root(stretched.SquaredLength())),
            .tolerance = Lanes::Same(kBaseTolerance) + Lanes::Same(kToleranceGrowth) * Lanes::Root(nearest)};
}

struct Inputs {
    std::span<const Vector> aligned;
    std::span<const Vector> directions;
    std::span<const Anchor> anchors;
    std::span<Expectation> expected;
};

/// Fits the stretch around every minutia, several at a time.
struct ExpectInLanes {
    using Arguments = Inputs;
    using Result = void;
    static constexpr Instructions kCompiledFor[] = {Instructions::Avx2};

    template <Instructions kInstructions>
    [[gnu::always_inline]] static void Run(const Inputs& inputs) {
        using Lanes = LanesFor<kInstructions>;
        constexpr std::size_t kLanes = Lanes::kSize;
        for (std::size_t first = 0; first < inputs.aligned.size(); first += kLanes) {
            // Lanes past the last minutia are filled with a harmless one, whose result is dropped.
            typename Lanes::Integers features = Lanes::SameInteger(-1);
            Vectors<Lanes> aligned = Vectors<Lanes>::Of({});
            Vectors<Lanes> directions = Vectors<Lanes>::Of({1, 0});
            const std::size_t count = std::min(kLanes, inputs.aligned.size() - first);
            for (std::size_t lane = 0; lane < count; ++lane) {
                features[lane] = static_cast<std::int32_t>(first + lane);
                aligned.x[lane] = inputs.aligned[first + lane].x;
                aligned.y[lane] = inputs.aligned[first + lane].y;
                directions.x[lane] = inputs.directions[first + lane].x;
                directions.y[lane] = inputs.directions[first + lane].y;
            }
            const Expectations<Lanes> expected = Expect<Lanes>(features, aligned, directions, inputs.anchors);
            for (std::size_t lane = 0; lane < count; ++lane) {
                inputs.expected[first + lane] = {.position = {expected.position.x[lane], expected.position.y[lane]},
                                                 .direction = {expected.direction.x[lane], expected.direction.y[lane]},
                                                 .tolerance = expected.tolerance[lane]};
            }
        }
    }
};

using CExpect = CKernel<ExpectInLanes>;

}  // namespace

void ExpectPartners(std::span<const Vector> aligned, std::span<const Vector> directions,
                    std::span<const Anchor> anchors, std::span<Expectation> expected) {
    CExpect::Run({.aligned = aligned, .directions = directions, .anchors = anchors, .expected = expected});
}

void ExpectPartnersPortably(std::span<const Vector> aligned, std::span<const Vector> directions,
                            std::span<const Anchor> anchors, std::span<Expectation> expected) {
    CExpect::RunPortably({.aligned = aligned, .directions = directions, .anchors = anchors, .expected = expected});
}

}  // namespace gk::fingerprint
