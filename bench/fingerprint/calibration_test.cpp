#include "calibration.h"

#include <algorithm>
#include <cmath>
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
};

TEST_F(CalibrationTest, FitsTheSlopeOfTheTailsAndTheStartOfTheHighest) {
    const std::vector<const std::vector<float>*> sensors = {&m_low, &m_middle, &m_high};
    const std::optional<FittedLine> line = FitLine(sensors);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->dataSlope, kSlope, 1e-5);
    // 0.13 steeper, rounded up to a tenth.
    EXPECT_DOUBLE_EQ(line->perDecade, 2.2);
    // The highest sensor decides: at level 1 it may let through 0.9 of 1e-3, which it reaches a decade below 1e-2
    // and the share of 0.9's decades further up.
    const double start = kHighestAtOneInAHundred + kSlope * (1 - std::log10(0.9));
    EXPECT_DOUBLE_EQ(line->atLowestLevel, std::ceil(start * 10) / 10);
    EXPECT_FLOAT_EQ(line->Threshold(3), static_cast<float>(line->atLowestLevel + line->perDecade));
    // A hundred tries at level 1 must each pass as rarely as one try two decades further down.
    EXPECT_FLOAT_EQ(line->Threshold(1, 100), line->Threshold(5));
}

TEST_F(CalibrationTest, FitsNothingToTailsTooShortToShowASlope) {
    // Enough strangers for a point at 1e-2, but none further down.
    const std::vector<float> few(m_high.end() - 600, m_high.end());
    const std::vector<const std::vector<float>*> sensors = {&few, &few};
    EXPECT_FALSE(FitLine(sensors));
    EXPECT_FALSE(FitLine({}));
}

float EngineAsFitted(int level, std::size_t) {
    return static_cast<float>(11.2 + 2.2 * 0.5 * (level - 1));
}

float EngineStricter(int level, std::size_t tries) {
    return EngineAsFitted(level, tries) + 0.1F;
}

float EngineLooserAtLevelFive(int level, std::size_t) {
    return static_cast<float>(11.2 + 2.15 * 0.5 * (level - 1));
}

TEST_F(CalibrationTest, MissesWhenTheEngineIsLooserThanTheFitOrTheUnseenSetsExceedTheRate) {
    // Unseen sensors check the lines but must not move them: one below the tuning sensors, and one that both lines
    // let far over its rate at every checked level.
    const std::vector<float> lowUnseen = StraightTail(10'000, kHighestAtOneInAHundred - 2, kSlope);
    const std::vector<float> highUnseen = StraightTail(10'000, kHighestAtOneInAHundred + 3, kSlope);
    // Every tuning sensor is one of the three tails, the highest among them, and an unseen one comes among them.
    std::vector<SetTail> all;
    const std::vector<float>* tails[] = {&m_low, &m_middle, &m_high};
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

}  // namespace
}  // namespace gk::bench
