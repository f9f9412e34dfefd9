#include "fingerprint/matching/user_score.h"

#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "fingerprint/hxbio_api.h"
#include "fingerprint/matching/thresholds.h"

namespace gk::fingerprint {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

/// Scores samples from a list, and counts what was asked.
struct Scorer {
    std::vector<float> scores;
    int asked = 0;

    float operator()(std::size_t sample) {
        ++asked;
        return scores.at(sample);
    }
};

float ScoreOf(std::vector<float> scores) {
    CUserScore user;
    for (const float score : scores) {
        user.Add(score);
    }
    return user.Value();
}

TEST(UserScoreTest, TheSecondSampleCountsOnlyAboveWhatStrangersOftenReach) {
    EXPECT_EQ(ScoreOf({}), 0);
    EXPECT_EQ(ScoreOf({20}), 20);
    // In any order, whatever scores less than the second best.
    EXPECT_EQ(ScoreOf({20, 5}), 20);
    EXPECT_EQ(ScoreOf({20, 9}), 20);
    EXPECT_GT(ScoreOf({20, 15}), 20);
    EXPECT_EQ(ScoreOf({15, 20, 3}), ScoreOf({20, 15}));
    EXPECT_LT(ScoreOf({20, 15}), ScoreOf({20, 20}));
    // Above the floor each point of the second best counts at the weight.
    EXPECT_FLOAT_EQ(ScoreOf({20, 15}) - ScoreOf({20, 14}), kSecondSample.weight);
    CUserScore custom({.floor = 12, .weight = 0.5F});
    custom.Add(14);
    custom.Add(20);
    EXPECT_FLOAT_EQ(custom.Value(), 21);
}

TEST(UserScoreTest, OnlyACandidateIsComparedThoroughly) {
    const float candidate = Threshold(kLowestSecurityLevel, 1);
    struct Case {
        const char* name;
        std::vector<float> quick;
        std::vector<float> thorough;
        float enough;
        float score;
        int quickAsked;
        int thoroughAsked;
    };
    const Case cases[] = {
        {"a stranger", {3, 0}, {4, 2}, kNever, 3, 2, 0},
        {"a candidate whose second sample the quick look gave up on",
         {candidate, 0},
         {candidate + 1, 19},
         kNever,
         ScoreOf({candidate + 1, 19}),
         2,
         2},
        {"enough from the quick look alone", {40, 0}, {41, 30}, 30, 40, 1, 0},
        {"enough from the first thorough score", {candidate, 0}, {35, 30}, 30, 35, 2, 1},
    };
    for (const Case& test : cases) {
        Scorer quick{test.quick};
        Scorer thorough{test.thorough};
        EXPECT_EQ(ScoreUser(test.quick.size(), test.enough, std::ref(quick), std::ref(thorough)), test.score)
            << test.name;
        EXPECT_EQ(quick.asked, test.quickAsked) << test.name;
        EXPECT_EQ(thorough.asked, test.thoroughAsked) << test.name;
    }
}

TEST(UserScoreTest, AUserOffersAPairOfSamplesForEveryTwo) {
    EXPECT_EQ(SamplePairs(0), 1U);
    EXPECT_EQ(SamplePairs(1), 1U);
    EXPECT_EQ(SamplePairs(2), 1U);
    EXPECT_EQ(SamplePairs(4), 6U);
}

TEST(SiteRaiseTest, TheLineRisesByWhatTheSitesOwnStrangersAskBeyondIt) {
    // The start that a site asks for is the score one in a hundred of its strangers reach, 3 points up, or that one
    // in a thousand reach, 0.8 up, whichever is higher; the latter only from ten times as many strangers.
    const float start = SearchThreshold(kLowestSecurityLevel, 1);
    constexpr float kNoTail = -100;
    struct Case {
        std::size_t strangers;
        float atOnePercent;
        float atOnePerThousand;
        float raise;
    };
    const Case cases[] = {
        {1000, start - 3.5F, kNoTail, 0},
        {1000, start - 3, kNoTail, 0},
        {1000, start - 1, kNoTail, 2},
        {kLeastSiteStrangers, start + 1, kNoTail, 4},
        {kLeastSiteStrangers - 1, start + 1, kNoTail, 0},
        // A tail that rises far in its last decade, over a bulk that asks for nothing.
        {kLeastSiteTailStrangers, start - 3.5F, start - 0.8F, 0},
        {kLeastSiteTailStrangers, start - 3.5F, start + 0.2F, 1},
        {kLeastSiteTailStrangers - 1, start - 3.5F, start + 0.2F, 0},
        // Whichever asks for more.
        {10'000, start - 1, start + 0.2F, 2},
        {10'000, start - 2, start + 1.2F, 2},
    };
    for (const Case& site : cases) {
        // A hundredth of them at the score and a thousandth of them at the tail's, the rest well below and in no
        // order.
        std::vector<float> scores(site.strangers, 1);
        const std::size_t reaching = site.strangers / 100;
        const std::size_t inTail = site.atOnePerThousand == kNoTail ? 0 : site.strangers / 1000;
        for (std::size_t at = 0; at < reaching; ++at) {
            const float level = at < inTail ? site.atOnePerThousand : site.atOnePercent;
            scores[at * 97 % site.strangers] = level + static_cast<float>(at % 2);
        }
        EXPECT_NEAR(SiteRaise(scores), site.raise, 1e-4)
            << site.strangers << " at " << site.atOnePercent << ", " << site.atOnePerThousand;
        EXPECT_NEAR(SearchThreshold(5, 1000, SiteRaise(scores)) - SearchThreshold(5, 1000), site.raise, 1e-4);
    }
}

}  // namespace
}  // namespace gk::fingerprint
