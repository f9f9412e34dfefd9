#include "calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace gk::bench {
namespace {

/// Scores of so many strangers whose share that reaches a score falls tenfold every `perDecade` points, one in a
/// hundred reaching `atOneInAHundred`: a tail whose line is known.
std::vector<float> StraightTail(std::size_t strangers, double atOneInAHundred, double perDecade) {
    const auto scoreAt = [&](double decades) {
        return static_cast<float>(atOneInAHundred + perDecade * (decades - 2));
    };
    std::vector<float> scores;
    for (std::size_t rank = 1; rank <= strangers; ++rank) {
        scores.push_back(scoreAt(-std::log10(static_cast<double>(rank) / static_cast<double>(strangers))));
    }
    // A share is read at the whole rank below it, which lies a little higher on a smooth tail, most where few
    // strangers are; the ranks read, from 1e-2 by quarter decades, lie on the line itself.
    for (double decades = 2;; decades += 0.25) {
        const auto rank = static_cast<std::size_t>(std::pow(10, -decades) * static_cast<double>(strangers));
        if (rank < 5) break;
        scores[rank - 1] = scoreAt(decades);
    }
    std::ranges::sort(scores);
    return scores;
}

// Three sensors whose tails fall 2.02 points a decade, the highest reaching 9 at 1e-2. The lower ones have fewer
// strangers, so their tails end sooner: pooled in one regression, they would make the slope steeper.
constexpr double kSlope = 2.02;
constexpr double kHighestAtOneInAHundred = 9;

class CalibrationTest : public testing::Test {
protected:
    const std::vector<float> m_low = StraightTail(30'000, kHighestAtOneInAHundred - 2, kSlope);
    const std::vector<float> m_middle = StraightTail(10'000, kHighestAtOneInAHundred - 1, kSlope);
    const std::vector<float> m_high = StraightTail(100'000, kHighestAtOneInAHundred, kSlope);

    // As many strangers as the highest, so that each asks for a start exactly a point from the next.
    const std::vector<float> m_lowOfMany = StraightTail(100'000, kHighestAtOneInAHundred - 2, kSlope);
    const std::vector<float> m_middleOfMany = StraightTail(100'000, kHighestAtOneInAHundred - 1, kSlope);
};

// The start that the highest sensor alone asks for: at level 1 it may let through 0.9 of 1e-3, which it reaches a
// decade below 1e-2 and the share of 0.9's decades further up; in tenths.
double StartOfTheHighest() {
    return std::ceil((kHighestAtOneInAHundred + kSlope * (1 - std::log10(0.9))) * 10) / 10;
}

TEST_F(CalibrationTest, FitsTheSlopeOfTheTailsAndStartsAboveTheHighest) {
    const std::vector<const std::vector<float>*> sensors = {&m_low, &m_middle, &m_high};
    const std::optional<FittedLine> line = FitLine(sensors);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->dataSlope, kSlope, 1e-5);
    // 0.13 steeper, rounded up to a tenth.
    EXPECT_DOUBLE_EQ(line->perDecade, 2.2);
    EXPECT_GT(line->margin, 0);
    EXPECT_NEAR(line->atLowestLevel, StartOfTheHighest() + line->margin, 1e-9);
    EXPECT_FLOAT_EQ(line->Threshold(3), static_cast<float>(line->atLowestLevel + line->perDecade));
    // A hundred tries at level 1 must each pass as rarely as one try two decades further down.
    EXPECT_FLOAT_EQ(line->Threshold(1, 100), line->Threshold(5));
}

// Three sensors that ask for starts a point apart: one more sensor like them is predicted to ask, at the upper 95 %
// bound, for the middle one's start and 2.920 (Student's t of two degrees) times their spread of one point times the
// root of 1 + 1/3, which lies 2.37 points above the highest; rounded up to a tenth.
constexpr double kMarginOfThree = 2.4;

TEST_F(CalibrationTest, TheMarginGrowsWithTheSpreadOfTheSensorsAndIsNoneWhenTheyAgree) {
    struct Case {
        const char* name;
        std::vector<const std::vector<float>*> sensors;
        double margin;
    };
    const Case cases[] = {
        {"a point apart", {&m_lowOfMany, &m_middleOfMany, &m_high}, kMarginOfThree},
        {"alike", {&m_high, &m_high}, 0},
        {"alone", {&m_high}, 0},
    };
    for (const Case& test : cases) {
        const std::optional<FittedLine> line = FitLine(test.sensors);
        ASSERT_TRUE(line) << test.name;
        EXPECT_NEAR(line->margin, test.margin, 1e-9) << test.name;
        EXPECT_NEAR(line->atLowestLevel, StartOfTheHighest() + test.margin, 1e-9) << test.name;
    }
}

TEST_F(CalibrationTest, ASitePredictsItsStartFromWhereItsOwnStrangersReach) {
    // Tails of one shape ask for starts that lie the same distance above their scores at 1e-2: no spread, so one more
    // sensor is predicted exactly that far above its own.
    const std::vector<const std::vector<float>*> sensors = {&m_lowOfMany, &m_middleOfMany, &m_high};
    const std::optional<FittedLine> line = FitLine(sensors);
    ASSERT_TRUE(line);
    const double distance = StartOfTheHighest() - kHighestAtOneInAHundred;
    EXPECT_NEAR(line->siteAbove, distance, 1e-9);
    // A decade further down the same: the tails reach 11.02 at 1e-3, 0.18 under the start, rounded up to a tenth.
    constexpr double kTailDistance = 0.2;
    EXPECT_NEAR(line->siteTailAbove, kTailDistance, 1e-9);

    // The highest of them asks for no more than the line with its margin gives. A site that asks a point more at
    // either share raises every threshold by a point, and one that asks more at both by the more that either asks.
    constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
    const auto asking = [&](double above, double points) {
        return static_cast<float>(line->atLowestLevel - above + points);
    };
    struct Case {
        fingerprint::SiteLevels site;
        double raise;
    };
    const Case cases[] = {
        {{kHighestAtOneInAHundred, kHighestAtOneInAHundred + kSlope}, 0},
        {{kHighestAtOneInAHundred, kUnknown}, 0},
        {{asking(distance, 1), kUnknown}, 1},
        {{kUnknown, asking(kTailDistance, 1)}, 1},
        {{kHighestAtOneInAHundred, asking(kTailDistance, 1)}, 1},
        {{asking(distance, 1), asking(kTailDistance, 2)}, 2},
        {{asking(distance, 2), asking(kTailDistance, 1)}, 2},
    };
    for (const Case& test : cases) {
        EXPECT_NEAR(line->Raise(test.site), test.raise, 1e-5) << test.site.atShare << ", " << test.site.atTail;
    }

    // One sensor alone gives no spread to bound, and no site raises its line.
    const std::optional<FittedLine> alone = FitLine(std::vector<const std::vector<float>*>{&m_high});
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->Raise({100, 100}), 0);
}

TEST_F(CalibrationTest, FitsNothingToTailsTooShortToShowASlope) {
    // Enough strangers for a point at 1e-2, but none further down.
    const std::vector<float> few(m_high.end() - 600, m_high.end());
    const std::vector<const std::vector<float>*> sensors = {&few, &few};
    EXPECT_FALSE(FitLine(sensors));
    EXPECT_FALSE(FitLine({}));
}

// The seven tuning sensors below are three of the highest tail, two of the middle and two of the low one: starts with a
// spread of 0.90 points about 1.14 below the highest's, and Student's t of six degrees is 1.943, so one more sensor is
// predicted to ask for 1.01 above the highest, rounded up to 1.1.
constexpr double kMarginOfSeven = 1.1;

float EngineAsFitted(int level, std::size_t) {
    return static_cast<float>(StartOfTheHighest() + kMarginOfSeven + 2.2 * 0.5 * (level - 1));
}

float EngineStricter(int level, std::size_t tries) {
    return EngineAsFitted(level, tries) + 0.1F;
}

float EngineLooserAtLevelFive(int level, std::size_t) {
    return static_cast<float>(StartOfTheHighest() + kMarginOfSeven + 2.15 * 0.5 * (level - 1));
}

TEST_F(CalibrationTest, MissesWhenTheEngineIsLooserThanTheFitOrTheUnseenSetsExceedTheRate) {
    // Unseen sensors check the lines but must not move them: one below the tuning sensors, and one beyond even the
    // margin, which both lines let far over its rate at every checked level.
    const std::vector<float> lowUnseen = StraightTail(10'000, kHighestAtOneInAHundred - 2, kSlope);
    const std::vector<float> highUnseen = StraightTail(10'000, kHighestAtOneInAHundred + 5, kSlope);
    // Every tuning sensor is one of the three tails a point apart, the highest among them, and an unseen one comes
    // among them.
    std::vector<SetTail> all;
    const std::vector<float>* tails[] = {&m_lowOfMany, &m_middleOfMany, &m_high};
    for (std::size_t set = 0; set < std::size(kTuningSets); ++set) {
        all.push_back({kTuningSets[set], *tails[(set + 2) % std::size(tails)]});
        if (set == 1) all.push_back({"other", lowUnseen});
    }
    std::vector<SetTail> overRate = all;
    overRate.push_back({"another", highUnseen});
    struct Case {
        const char* name;
        std::vector<SetTail> sets;
        float (*engine)(int, std::size_t);
        int misses;
    };
    const Case cases[] = {
        {"the engine's line is the fitted one", all, EngineAsFitted, 0},
        {"stricter", all, EngineStricter, 0},
        {"looser at the last level held", all, EngineLooserAtLevelFive, 1},
        {"a tuning set missing", {all.begin(), all.end() - 1}, EngineLooserAtLevelFive, 0},
        {"the unseen sets over the rate, along both lines", overRate, EngineAsFitted, 2 * kCheckedLevels},
    };
    for (const Case& test : cases) {
        const Calibration calibration = ReportCalibration("line", test.sets, test.engine);
        EXPECT_EQ(calibration.misses, test.misses) << test.name;
        // Only the tuning sets decide the line, so it is the same whether the engine's misses or not.
        ASSERT_EQ(calibration.line.has_value(), test.sets.size() >= all.size()) << test.name;
        if (calibration.line) {
            EXPECT_DOUBLE_EQ(calibration.line->perDecade, 2.2) << test.name;
        }
    }
}

TEST(ShareOfRateTest, HoldsASmallSetOverItsRateThatASumHides) {
    struct Case {
        const char* name;
        std::vector<double> seen;
        std::vector<double> expected;
        bool summedWithin;
        bool eachWithin;
    };
    const Case cases[] = {
        {"every set at its rate", {160, 6, 6}, {160, 6, 6}, true, true},
        {"the small set at thrice its rate", {160, 18, 2}, {160, 6, 6}, true, false},
        {"the large set over, the small ones under", {200, 0, 0}, {160, 6, 6}, false, true},
        {"a set that expects none counts for nothing", {160, 6, 3}, {160, 6, 0}, true, true},
    };
    for (const Case& test : cases) {
        const double seen = std::accumulate(test.seen.begin(), test.seen.end(), 0.0);
        const double expected = std::accumulate(test.expected.begin(), test.expected.end(), 0.0);
        EXPECT_EQ(IsWithinRate(seen, expected), test.summedWithin) << test.name;
        EXPECT_EQ(EachWeighingTheSame(test.seen, test.expected).IsWithin(), test.eachWithin) << test.name;
    }
    // Three sets of 160, 6 and 6 expected: the mean share may exceed one by twice the root of their summed inverses
    // over three.
    const ShareOfRate share = EachWeighingTheSame(cases[1].seen, cases[1].expected);
    EXPECT_DOUBLE_EQ(share.seen, (1 + 3 + 1.0 / 3) / 3);
    EXPECT_DOUBLE_EQ(share.allowed, 1 + 2 * std::sqrt(1.0 / 160 + 2.0 / 6) / 3);
}

}  // namespace
}  // namespace gk::bench
