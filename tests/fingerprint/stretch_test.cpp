#include "fingerprint/matching/stretch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "fingerprint/format/template.h"

namespace gk::fingerprint {
namespace {

/// The fit, one minutia at a time, as plainly as it can be written: each weight, sum and solution in the order that
/// the engine's results are defined by, so that they must agree to the bit.
Expectation ExpectOne(std::size_t feature, Vector aligned, Vector direction, const std::vector<Anchor>& anchors) {
    constexpr float kPullRadius = 40;
    constexpr float kElasticRadius = 10;
    constexpr float kMaxReach = 200;
    float total = 0.11F;
    Vector offsets;
    Vector residuals;
    Vector spread[2] = {{Square(kElasticRadius), 0}, {0, Square(kElasticRadius)}};
    Vector pull[2];
    float nearest = Square(kMaxReach);
    for (const Anchor& anchor : anchors) {
        if (static_cast<std::size_t>(anchor.probe) == feature) continue;
        const Vector offset = anchor.position - aligned;
        const float weight = Square(Square(kPullRadius) / (Square(kPullRadius) + offset.SquaredLength()));
        total += weight;
        offsets += offset * weight;
        residuals += anchor.residual * weight;
        spread[0] += offset * weight * offset.x;
        spread[1] += offset * weight * offset.y;
        pull[0] += anchor.residual * weight * offset.x;
        pull[1] += anchor.residual * weight * offset.y;
        nearest = std::min(nearest, offset.SquaredLength());
    }
    const Vector centre = offsets * (1 / total);
    spread[0] += offsets * -1 * centre.x;
    spread[1] += offsets * -1 * centre.y;
    pull[0] += residuals * -1 * centre.x;
    pull[1] += residuals * -1 * centre.y;
    const auto stretch = [&](Vector offset) {
        const float determinant = spread[0].Perpendicular().Dot(spread[1]);
        const Vector solved =
            Vector{offset.Perpendicular().Dot(spread[1]), spread[0].Perpendicular().Dot(offset)} * (1 / determinant);
        return pull[0] * solved.x + pull[1] * solved.y;
    };
    const Vector stretched = direction + stretch(direction);
    return {.position = aligned + residuals * (1 / total) - stretch(centre),
            .direction = stretched * (1 / stretched.Length()),
            .tolerance = 11.0F + 0.09F * std::sqrt(nearest)};
}

std::uint32_t Bits(float number) {
    return std::bit_cast<std::uint32_t>(number);
}

TEST(StretchTest, EveryMinutiaGetsThePlainFitToTheBitWithAnyInstructionsAndCountsOfMinutiaeAndAnchors) {
    std::mt19937 random(29);
    std::uniform_real_distribution<float> coordinate(0, 400);
    std::uniform_real_distribution<float> drift(-12, 12);
    for (const std::size_t minutiae :
         {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{23}, kMaxMinutiae}) {
        std::vector<Vector> aligned(minutiae);
        std::vector<Vector> directions(minutiae);
        for (std::size_t index = 0; index < minutiae; ++index) {
            aligned[index] = {coordinate(random), coordinate(random)};
            directions[index] = UnitVector(static_cast<Angle>(random()));
        }
        for (const std::size_t anchorCount : {std::size_t{0}, std::size_t{1}, minutiae / 2, minutiae}) {
            // The even minutiae are paired first, then the odd ones, so that most minutiae meet their own anchor
            // and the others do not.
            std::vector<Anchor> anchors;
            for (std::size_t place = 0; place < anchorCount; ++place) {
                const std::size_t index = 2 * place < minutiae ? 2 * place : 2 * place - minutiae + minutiae % 2;
                anchors.push_back({.probe = static_cast<std::int32_t>(index),
                                   .position = aligned[index],
                                   .residual = {drift(random), drift(random)}});
            }
            std::vector<Expectation> fast(minutiae);
            ExpectPartners(aligned, directions, anchors, fast);
            std::vector<Expectation> portable(minutiae);
            ExpectPartnersPortably(aligned, directions, anchors, portable);
            for (std::size_t index = 0; index < minutiae; ++index) {
                const Expectation plain = ExpectOne(index, aligned[index], directions[index], anchors);
                for (const Expectation& found : {fast[index], portable[index]}) {
                    const auto context = ::testing::Message()
                                         << minutiae << " minutiae, " << anchorCount << " anchors, minutia " << index;
                    EXPECT_EQ(Bits(found.position.x), Bits(plain.position.x)) << context;
                    EXPECT_EQ(Bits(found.position.y), Bits(plain.position.y)) << context;
                    EXPECT_EQ(Bits(found.direction.x), Bits(plain.direction.x)) << context;
                    EXPECT_EQ(Bits(found.direction.y), Bits(plain.direction.y)) << context;
                    EXPECT_EQ(Bits(found.tolerance), Bits(plain.tolerance)) << context;
                }
            }
        }
    }
}

TEST(StretchTest, AMinutiaIsNotHeldInPlaceByItsOwnPair) {
    const std::vector<Vector> aligned = {{100, 100}, {150, 130}};
    const std::vector<Vector> directions = {{1, 0}, {0, 1}};
    const std::vector<Anchor> anchors = {{.probe = 0, .position = {100, 100}, .residual = {8, -5}}};
    std::vector<Expectation> expected(2);
    ExpectPartners(aligned, directions, anchors, expected);

    // Alone with its own pair, the first is expected where the alignment puts it, with the widest tolerance.
    EXPECT_FLOAT_EQ(expected[0].position.x, 100);
    EXPECT_FLOAT_EQ(expected[0].position.y, 100);
    EXPECT_FLOAT_EQ(expected[0].tolerance, 11 + 0.09F * 200);
    // The other, near the pair, follows it and is looked for more narrowly.
    EXPECT_NE(expected[1].position.x, 150);
    EXPECT_NE(expected[1].position.y, 130);
    EXPECT_LT(expected[1].tolerance, expected[0].tolerance);
}

}  // namespace
}  // namespace gk::fingerprint
