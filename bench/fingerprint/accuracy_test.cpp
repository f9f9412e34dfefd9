#include "accuracy.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace gk::bench {
namespace {

/// So many attempts of each finger, of which the given numbers score under 1.
std::vector<Attempt> Attempts(std::size_t each, const std::vector<std::size_t>& under) {
    std::vector<Attempt> attempts;
    for (std::size_t finger = 0; finger < under.size(); ++finger) {
        for (std::size_t attempt = 0; attempt < each; ++attempt) {
            attempts.push_back({finger, attempt < under[finger] ? 0.0F : 2.0F});
        }
    }
    return attempts;
}

TEST(ShareUnderTest, TheNoiseComesFromHowTheFingersDiffer) {
    // Four refusals of forty attempts either way; held by one finger they are far less sure than spread over all.
    const Share oneFinger = ShareUnder(Attempts(10, {4, 0, 0, 0}), 1);
    EXPECT_DOUBLE_EQ(oneFinger.value, 0.1);
    EXPECT_DOUBLE_EQ(oneFinger.noise, 0.1);
    const Share spread = ShareUnder(Attempts(10, {1, 1, 1, 1}), 1);
    EXPECT_DOUBLE_EQ(spread.value, 0.1);
    EXPECT_DOUBLE_EQ(spread.noise, 0);
    // A score at the threshold passes it.
    EXPECT_DOUBLE_EQ(ShareUnder(Attempts(10, {4, 0, 0, 0}), 0).value, 0);
    EXPECT_DOUBLE_EQ(ShareUnder({}, 1).value, 0);
    EXPECT_DOUBLE_EQ(ShareUnder(Attempts(10, {4}), 1).noise, 0);
}

/// Two fingers of three impressions each, as a saved listing names them.
SampleSet TwoFingers() {
    SampleSet set{.name = "set"};
    for (const char* finger : {"1", "2"}) {
        for (int impression = 1; impression <= 3; ++impression) {
            set.samples.push_back({.file = fmt::format("{}_{}.png", finger, impression), .finger = finger});
        }
    }
    return set;
}

TEST(ScoreTableTest, ReadsTheScoresThatItsListingWrote) {
    const SampleSet set = TwoFingers();
    // Owners score 20 and up, strangers 1 to 9, each pair its own.
    std::string listing;
    for (std::size_t probe = 0; probe < set.samples.size(); ++probe) {
        for (std::size_t stored = 0; stored < set.samples.size(); ++stored) {
            if (probe == stored) continue;
            const bool own = set.samples[probe].finger == set.samples[stored].finger;
            listing += fmt::format("{} {} {:.4f}\n", set.samples[probe].file, set.samples[stored].file,
                                   (own ? 20 : 1) + 0.25 * static_cast<double>(probe + stored % 4));
        }
    }
    const CScoreTable table(set, listing);
    EXPECT_EQ(table.Listing(), listing);
    EXPECT_EQ(table.GenuineScores().size(), 12);
    EXPECT_EQ(table.StrangerScores().size(), 18);
    EXPECT_GE(table.GenuineScores().front(), 20);
    EXPECT_LT(table.StrangerScores().back(), 20);
    EXPECT_EQ(table.EqualErrorRate(), 0);
    EXPECT_EQ(table.TwoSampleRefusals(table.NoFalseMatchThreshold()), 0);

    for (const char* wrong : {"1_1.png 9_9.png 3.0\n", "1_1.png 1_2.png\n", "1_1.png 1_2.png many\n"}) {
        EXPECT_THROW(CScoreTable(set, wrong), std::runtime_error) << wrong;
    }
}

TEST(UserScoreTableTest, ASiteLevelNeverReadsTheProbesOwnFinger) {
    // Ten fingers of three impressions; every stranger's comparison that finger 0 takes part in scores high, as if
    // that finger's sensor were another. Each finger's site is the other nine, 648 users' strangers.
    SampleSet set{.name = "site"};
    for (int finger = 0; finger < 10; ++finger) {
        for (int impression = 1; impression <= 3; ++impression) {
            set.samples.push_back(
                {.file = fmt::format("{}_{}.png", finger, impression), .finger = std::to_string(finger)});
        }
    }
    std::string listing;
    for (const Sample& probe : set.samples) {
        for (const Sample& stored : set.samples) {
            if (&probe == &stored) continue;
            const bool own = probe.finger == stored.finger;
            const bool high = probe.finger == "0" || stored.finger == "0";
            listing += fmt::format("{} {} {}\n", probe.file, stored.file, own ? 40 : high ? 30 : 2);
        }
    }
    const CScoreTable table(set, listing);
    const CUserScoreTable users(table, table);
    ASSERT_EQ(users.SiteLevels().size(), 10);
    // Without finger 0 its site's strangers lie low; with it, a fifth of each other site's reach 30 on both samples.
    EXPECT_EQ(users.SiteLevels()[0].atShare, 2);
    for (std::size_t finger = 1; finger < 10; ++finger) {
        EXPECT_EQ(users.SiteLevels()[finger].atShare, 30 + 2 * (30 - 9)) << finger;
        // Too few to read a thousandth of them.
        EXPECT_TRUE(std::isnan(users.SiteLevels()[finger].atTail)) << finger;
    }

    // Each probe's finger is held to its own threshold: finger 0's 81 strangers and 3 owners pass 20, and none of the
    // others' strangers nor owners, who score 102, pass 110.
    std::vector<float> thresholds(10, 110);
    thresholds[0] = 20;
    EXPECT_EQ(users.StrangersPassing(thresholds), 81);
    EXPECT_DOUBLE_EQ(users.RefusalShare(thresholds).value, 0.9);
}

}  // namespace
}  // namespace gk::bench
