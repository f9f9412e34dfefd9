#include "accuracy.h"

#include <vector>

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

}  // namespace
}  // namespace gk::bench
