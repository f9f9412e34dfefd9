#include "accuracy.h"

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

}  // namespace
}  // namespace gk::bench
