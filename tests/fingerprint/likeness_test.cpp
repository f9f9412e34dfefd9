#include "fingerprint/matching/likeness.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

/// 60 degrees and the error of a direction, as the finder allows.
constexpr int kMaxTurn = 46;

Template Synthetic(testkit::FingerNumber finger, int impression) {
    Template decoded;
    EXPECT_EQ(DecodeTemplate(testkit::FingerTemplate(finger, impression), decoded), HXBIO_OK);
    return decoded;
}

/// The probe's first minutiae only, so that windows of every size, down to none, occur.
Template Cut(Template impression, std::size_t minutiae) {
    impression.minutiae.resize(std::min(minutiae, impression.minutiae.size()));
    return impression;
}

float Similarity(const Feature& probe, const Feature& stored) {
    return static_cast<float>(stored.cylinder.CommonBits(probe.cylinder) * probe.scale) *
           (stored.scale / Square(kScaleUnit));
}

/// What the finder promises, the slow way: each stored feature's best partner, the best of those first.
std::vector<float> BestSimilarities(const PreparedTemplate& probe, const PreparedTemplate& stored, std::size_t limit) {
    std::vector<float> best;
    for (const Feature& feature : stored.features) {
        float similarity = 0;
        for (const Feature& candidate : probe.features) {
            if (AngleBetween(candidate.minutia.direction, feature.minutia.direction) > kMaxTurn) continue;
            similarity = std::max(similarity, Similarity(candidate, feature));
        }
        if (similarity > 0) best.push_back(similarity);
    }
    std::ranges::sort(best, std::greater{});
    best.resize(std::min(best.size(), limit));
    return best;
}

std::vector<float> SortedSimilarities(std::span<const Likeness> likenesses) {
    std::vector<float> similarities;
    for (const Likeness& likeness : likenesses) {
        similarities.push_back(likeness.similarity);
    }
    std::ranges::sort(similarities, std::greater{});
    return similarities;
}

/// Each probe feature's best partner, the slow way, as `SimilarityTo` finds it.
std::array<float, kMaxMinutiae> BestOfProbe(const PreparedTemplate& probe, const PreparedTemplate& stored) {
    std::array<float, kMaxMinutiae> best{};
    for (std::size_t index = 0; index < probe.features.size(); ++index) {
        for (const Feature& candidate : stored.features) {
            const Feature& feature = probe.features[index];
            if (AngleBetween(candidate.minutia.direction, feature.minutia.direction) > kMaxTurn) continue;
            best[index] = std::max(best[index], feature.SimilarityTo(candidate));
        }
    }
    return best;
}

using Collector = std::size_t (CLikenessFinder::*)(const PreparedTemplate&, CLikenessFinder::Share, std::span<Likeness>,
                                                   CLikenessFinder::ColumnBests&) const;

class LikenessKernelTest : public testing::TestWithParam<Collector> {};

INSTANTIATE_TEST_SUITE_P(Kernels, LikenessKernelTest,
                         testing::Values(&CLikenessFinder::Collect, &CLikenessFinder::CollectPortably),
                         [](const testing::TestParamInfo<Collector>& kernel) {
                             return kernel.index == 0 ? "Fastest" : "Portable";
                         });

TEST_P(LikenessKernelTest, FindsTheBestPartnersOfBothSidesForProbesOfEverySize) {
    for (const testkit::FingerNumber finger : {3U, 8U}) {
        const PreparedTemplate stored = Prepare(Synthetic(finger, 0));
        for (const std::size_t minutiae : {0, 1, 5, 9, 17, 40, 68}) {
            const PreparedTemplate probe = Prepare(Cut(Synthetic(finger, 1), minutiae));
            const CLikenessFinder finder(probe);
            std::vector<Likeness> all(kMaxMinutiae);
            CLikenessFinder::ColumnBests columns{};
            all.resize((finder.*GetParam())(stored, {}, all, columns));

            // The score compares these with single similarities, so they must be the same to the bit.
            const BestLikenesses bests = finder.Bests(all, columns);
            const BestLikenesses direct = BestOfEach(probe, stored);
            EXPECT_EQ(bests.ofStored, direct.ofStored) << "finger " << finger << ", " << minutiae << " minutiae";
            EXPECT_EQ(bests.ofProbe, direct.ofProbe) << "finger " << finger << ", " << minutiae << " minutiae";
            EXPECT_EQ(bests.ofProbe, BestOfProbe(probe, stored));

            for (const std::size_t limit : {std::size_t{20}, kMaxMinutiae}) {
                const std::span<const Likeness> best = KeepBest(all, limit);
                for (const Likeness& likeness : best) {
                    const Feature& from = probe.features.at(likeness.probe);
                    const Feature& to = stored.features.at(likeness.stored);
                    EXPECT_LE(AngleBetween(from.minutia.direction, to.minutia.direction), kMaxTurn);
                    EXPECT_FLOAT_EQ(likeness.similarity, Similarity(from, to));
                }
                EXPECT_EQ(SortedSimilarities(best), BestSimilarities(probe, stored, limit))
                    << "finger " << finger << ", " << minutiae << " minutiae, at most " << limit;
            }
        }
    }
}

TEST(LikenessTest, TheEvenAndTheOddStoredFeaturesTogetherFindWhatAllDo) {
    const PreparedTemplate probe = Prepare(Synthetic(5, 0));
    const PreparedTemplate stored = Prepare(Synthetic(5, 1));
    const CLikenessFinder finder(probe);
    std::vector<Likeness> all(kMaxMinutiae);
    CLikenessFinder::ColumnBests ofAll{};
    all.resize(finder.Collect(stored, {}, all, ofAll));
    std::vector<Likeness> halves(kMaxMinutiae);
    CLikenessFinder::ColumnBests ofHalves{};
    const std::size_t even = finder.Collect(stored, {.first = 0, .step = 2}, halves, ofHalves);
    const BestLikenesses ofEven = finder.Bests(std::span(halves).first(even), ofHalves);
    halves.resize(even + finder.Collect(stored, {.first = 1, .step = 2}, std::span(halves).subspan(even), ofHalves));

    ASSERT_GT(even, 0U);
    EXPECT_LT(even, halves.size());
    EXPECT_EQ(SortedSimilarities(halves), SortedSimilarities(all));
    EXPECT_NE(ofEven.ofProbe, finder.Bests(all, ofAll).ofProbe);
    EXPECT_EQ(finder.Bests(halves, ofHalves).ofProbe, finder.Bests(all, ofAll).ofProbe);
}

TEST(LikenessTest, TheBestAreTheSameInTheSameOrderHoweverTheyCome) {
    // Equal similarities, as repeated minutiae give, at the limit and inside it.
    std::vector<Likeness> likenesses;
    for (std::uint8_t stored = 0; stored < 12; ++stored) {
        likenesses.push_back({.similarity = stored % 3 == 0 ? 0.5F : 0.25F, .probe = 0, .stored = stored});
    }
    std::vector<Likeness> reversed(likenesses.rbegin(), likenesses.rend());
    const std::span<const Likeness> best = KeepBest(likenesses, 6);
    const std::span<const Likeness> fromReversed = KeepBest(reversed, 6);
    ASSERT_EQ(best.size(), 6U);
    ASSERT_EQ(fromReversed.size(), 6U);
    for (std::size_t place = 0; place < best.size(); ++place) {
        EXPECT_EQ(best[place].stored, fromReversed[place].stored) << place;
        EXPECT_GE(best[place].similarity, best[std::min(place + 1, best.size() - 1)].similarity);
    }
}

}  // namespace
}  // namespace gk::fingerprint
