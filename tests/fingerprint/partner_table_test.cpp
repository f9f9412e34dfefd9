#include "fingerprint/matching/partner_table.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

PreparedTemplate Synthetic(testkit::FingerNumber finger) {
    Template decoded;
    EXPECT_EQ(DecodeTemplate(testkit::FingerTemplate(finger, 0), decoded), HXBIO_OK);
    return Prepare(decoded);
}

/// The best partner, one stored minutia after another.
Pair PlainPartner(const PreparedTemplate& stored, const Expectation& expected) {
    Pair best{.misfit = 1};
    if (!(expected.tolerance >= 0)) return best;
    for (std::size_t index = 0; index < stored.features.size(); ++index) {
        const Minutia& minutia = stored.features[index].minutia;
        const float apart = (minutia.Position() - expected.position).SquaredLength();
        if (!(apart < Square(expected.tolerance))) continue;
        const float askew = (UnitVector(minutia.direction) - expected.direction).SquaredLength();
        const float misfit = apart / Square(expected.tolerance) + askew;
        if (misfit < best.misfit) best = {.stored = static_cast<std::uint8_t>(index), .misfit = misfit};
    }
    return best;
}

/// With the fastest instructions of the processor, and with those that every processor has.
std::vector<Pair> FindAll(const PreparedTemplate& stored, const std::vector<Expectation>& expected) {
    const CPartnerTable table(stored);
    std::vector<Pair> partners(expected.size(), {.probe = 7});
    table.FindPartners(expected, partners);
    std::vector<Pair> portably(expected.size(), {.probe = 7});
    table.FindPartnersPortably(expected, portably);
    partners.insert(partners.end(), portably.begin(), portably.end());
    return partners;
}

/// `found` holds the partners found both ways.
void ExpectSame(const std::vector<Pair>& found, const PreparedTemplate& stored,
                const std::vector<Expectation>& expected) {
    ASSERT_EQ(found.size(), 2 * expected.size());
    for (std::size_t index = 0; index < found.size(); ++index) {
        const Expectation& at = expected[index % expected.size()];
        const Pair plain = PlainPartner(stored, at);
        EXPECT_EQ(found[index].probe, 7) << "the probe's index is the caller's";
        EXPECT_EQ(found[index].misfit, plain.misfit)
            << at.position.x << ", " << at.position.y << " within " << at.tolerance;
        if (plain.misfit < 1) {
            EXPECT_EQ(found[index].stored, plain.stored);
        }
    }
}

TEST(PartnerTableTest, FindsTheBestFittingMinutiaWhereverItIsLookedForAndForStoredTemplatesOfEverySize) {
    const PreparedTemplate whole = Synthetic(4);
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{13}, kMaxMinutiae}) {
        PreparedTemplate stored = whole;
        stored.features.resize(std::min(size, whole.features.size()));
        std::vector<Expectation> expected;
        for (const float tolerance : {0.0F, 11.0F, 21.4F, 60.0F}) {
            for (int step = 0; step < 400; ++step) {
                const float x = -40 + static_cast<float>(step * 37 % 520);
                const float y = -40 + static_cast<float>(step * 53 % 560);
                expected.push_back({.position = {x, y}, .direction = UnitVector(step * 11), .tolerance = tolerance});
            }
        }
        ExpectSame(FindAll(stored, expected), stored, expected);
    }
}

TEST(PartnerTableTest, OfEqualFitsTheLowerIndexWinsAndNoneFitsAtATolerancePastReason) {
    // One minutia far off and across, ten at one place and in one direction, so that some of them share a lane, and one
    // beside them.
    PreparedTemplate stored;
    stored.features.push_back({.minutia = {.x = 300, .y = 300, .direction = 0}});
    for (int copy = 0; copy < 10; ++copy) {
        stored.features.push_back({.minutia = {.x = 100, .y = 200, .direction = 64}});
    }
    stored.features.push_back({.minutia = {.x = 104, .y = 200, .direction = 64}});
    constexpr float kHuge = std::numeric_limits<float>::max();
    constexpr float kInfinite = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const Vector down = UnitVector(64);
    const std::vector<Expectation> expected = {
        {.position = {100, 200}, .direction = down, .tolerance = 11},
        {.position = {103, 200}, .direction = down, .tolerance = 11},
        {.position = {100, 200}, .direction = down, .tolerance = kInfinite},
        {.position = {100, 200}, .direction = down, .tolerance = -11},
        {.position = {100, 200}, .direction = down, .tolerance = notANumber},
        {.position = {notANumber, 200}, .direction = down, .tolerance = 11},
        {.position = {kHuge, kHuge}, .direction = down, .tolerance = kHuge},
        {.position = {-kInfinite, 200}, .direction = down, .tolerance = kInfinite},
    };
    const std::vector<Pair> found = FindAll(stored, expected);
    ExpectSame(found, stored, expected);
    EXPECT_EQ(found[0].stored, 1);
    EXPECT_EQ(found[0].misfit, 0);
    EXPECT_EQ(found[1].stored, 11);
    EXPECT_EQ(found[2].stored, 1);
    for (std::size_t index = 3; index < expected.size(); ++index) {
        EXPECT_EQ(found[index].misfit, 1) << index;
    }
    // And the same with the instructions that every processor has.
    EXPECT_EQ(found[expected.size()].stored, 1);
    EXPECT_EQ(found[expected.size() + 1].stored, 11);
}

}  // namespace
}  // namespace gk::fingerprint
