#include "fingerprint/matching/search_index.h"

#include <algorithm>
#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/thresholds.h"
#include "fingerprint/matching/user_score.h"
#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

constexpr int kLevel = 5;
constexpr std::size_t kThreads = 4;
constexpr std::uint32_t kUsers = 24;

Template Synthetic(testkit::FingerNumber finger, int impression = testkit::kFreshImpression) {
    Template decoded;
    EXPECT_EQ(DecodeTemplate(testkit::FingerTemplate(finger, impression), decoded), HXBIO_OK);
    return decoded;
}

/// User n, from 1, has the fingers n and 100 + n.
class SearchIndexTest : public testing::Test {
protected:
    void SetUp() override {
        for (std::uint32_t user = 1; user <= kUsers; ++user) {
            ASSERT_EQ(m_index.Add(user, {Synthetic(user, 0), Synthetic(user, 1), Synthetic(100 + user, 0)}), HXBIO_OK);
        }
    }

    Result Identify(testkit::FingerNumber finger, const CandidateFilter& filter, std::uint32_t& user) const {
        return m_index.Identify({Synthetic(finger)}, kLevel, filter, user);
    }

    CSearchIndex m_index{kThreads};
};

TEST_F(SearchIndexTest, EveryThreadFindsTheUsersOfItsShare) {
    // The filter runs on the thread that then compares the user, so it tells which thread found him.
    std::set<std::thread::id> finders;
    for (int search = 0; search < 2000 && finders.size() < kThreads; ++search) {
        for (const std::uint32_t owner : {1U, kUsers / 2, kUsers}) {
            std::map<std::uint32_t, std::thread::id> askers;
            std::uint32_t user = 0;
            ASSERT_EQ(Identify(
                          100 + owner,
                          [&](std::uint32_t candidate) {
                              askers[candidate] = std::this_thread::get_id();
                              return CandidateAction::Compare;
                          },
                          user),
                      HXBIO_OK);
            ASSERT_EQ(user, owner);
            finders.insert(askers.at(owner));
        }
    }
    EXPECT_EQ(finders.size(), kThreads);
}

TEST_F(SearchIndexTest, TheFilterIsAskedInTurnAndInTheOrderOfTheIndex) {
    std::mutex held;  // Locked by every call: a second thread inside at once would fail to lock it.
    std::vector<std::uint32_t> asked;
    const auto ask = [&](std::uint32_t candidate) {
        EXPECT_TRUE(held.try_lock());
        asked.push_back(candidate);
        held.unlock();
        return CandidateAction::Compare;
    };
    std::vector<std::uint32_t> all(kUsers);
    std::iota(all.begin(), all.end(), 1);

    std::uint32_t user = 0;
    EXPECT_EQ(Identify(kUsers + 1, ask, user), HXBIO_ERROR_IDENTIFY_FAIL);
    EXPECT_EQ(asked, all);

    // Other threads go on asking while the owner is compared, but only about the users after him.
    asked.clear();
    ASSERT_EQ(Identify(3, ask, user), HXBIO_OK);
    EXPECT_EQ(user, 3U);
    ASSERT_GE(asked.size(), 3U);
    EXPECT_EQ(asked, std::vector(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(asked.size())));
}

TEST_F(SearchIndexTest, AStopEndsTheSearchBeforeAnyLaterUser) {
    // The owner comes after the stop, and a match found meanwhile by another thread would win over it.
    std::vector<std::uint32_t> asked;
    std::uint32_t user = 0;
    EXPECT_EQ(Identify(
                  kUsers,
                  [&](std::uint32_t candidate) {
                      asked.push_back(candidate);
                      return candidate == 5 ? CandidateAction::Stop : CandidateAction::Compare;
                  },
                  user),
              HXBIO_ERROR_IDENTIFY_STOP);
    EXPECT_THAT(asked, testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(user, 0U);
}

TEST_F(SearchIndexTest, AFailingFilterEndsTheSearchWithItsException) {
    std::uint32_t user = 0;
    EXPECT_THROW(Identify(
                     kUsers,
                     [](std::uint32_t candidate) -> CandidateAction {
                         if (candidate == 7) throw std::runtime_error("filter");
                         return CandidateAction::Compare;
                     },
                     user),
                 std::runtime_error);
    EXPECT_EQ(Identify(kUsers, {}, user), HXBIO_OK);
    EXPECT_EQ(user, kUsers);
}

TEST_F(SearchIndexTest, AChangeWaitsForTheSearchesInsideAndTheNextOnesSeeIt) {
    constexpr int kSearches = 3;
    std::latch allInside(kSearches);
    std::vector<std::jthread> searches;
    for (int search = 0; search < kSearches; ++search) {
        searches.emplace_back([&] {
            std::uint32_t user = 0;
            EXPECT_EQ(Identify(
                          kUsers,
                          [&](std::uint32_t candidate) {
                              if (candidate == 1) allInside.arrive_and_wait();
                              return CandidateAction::Compare;
                          },
                          user),
                      HXBIO_OK);
            EXPECT_EQ(user, kUsers);
        });
    }
    allInside.wait();
    EXPECT_EQ(m_index.Remove(kUsers), HXBIO_OK);
    searches.clear();

    std::uint32_t user = 0;
    EXPECT_EQ(Identify(kUsers, {}, user), HXBIO_ERROR_IDENTIFY_FAIL);
    EXPECT_EQ(m_index.Add(kUsers, {Synthetic(kUsers, 0)}), HXBIO_OK);
    EXPECT_EQ(Identify(kUsers, {}, user), HXBIO_OK);
}

/// An impression whose minutiae were found the worse, the higher the blur: some missed, the others out of place.
Template Blurred(const Template& impression, int blur) {
    std::mt19937 random(blur);
    std::normal_distribution<float> offset(0, 0.6F * static_cast<float>(blur));
    std::bernoulli_distribution isMissed(0.03 * blur);
    Template blurred{.grid = impression.grid};
    for (Minutia minutia : impression.minutiae) {
        const Vector moved = minutia.Position() + Vector{offset(random), offset(random)};
        if (isMissed(random) || !impression.grid.CellAt(moved)) continue;
        minutia.x = static_cast<std::int16_t>(moved.x);
        minutia.y = static_cast<std::int16_t>(moved.y);
        minutia.direction = static_cast<Angle>(minutia.direction + static_cast<int>(offset(random)));
        blurred.minutiae.push_back(minutia);
    }
    return blurred;
}

TEST(SearchIndexUserTest, AUserIsFoundByWhatHisSamplesSayTogether) {
    const std::vector<Template> samples = {Synthetic(7, 0), Synthetic(7, 1)};
    const auto isFound = [](const Template& probe, const std::vector<Template>& templates) {
        CSearchIndex index(1);
        EXPECT_EQ(index.Add(1, templates), HXBIO_OK);
        std::uint32_t user = 0;
        return index.Identify({probe}, kLevel, {}, user) == HXBIO_OK;
    };
    // The worse the probe, the less each sample scores with it, and somewhere only both reach the threshold.
    int onlyTogether = 0;
    for (int blur = 1; blur <= 20; ++blur) {
        const Template probe = Blurred(Synthetic(7), blur);
        if (probe.minutiae.size() < kMinMinutiae) continue;
        const bool alone = isFound(probe, {samples[0]}) || isFound(probe, {samples[1]});
        const bool together = isFound(probe, samples);
        EXPECT_TRUE(together || !alone) << blur;
        onlyTogether += together && !alone;
    }
    EXPECT_GT(onlyTogether, 0);
}

TEST(SearchIndexUserTest, EachUserIsHeldToTheLineOfWhatHisScoreIs) {
    // The odd users have one sample and the even ones two, so each gives a stranger one try.
    constexpr std::uint32_t kMixed = 8;
    CSearchIndex index(1);
    std::vector<std::vector<Template>> samples(kMixed + 1);
    for (std::uint32_t user = 1; user <= kMixed; ++user) {
        samples[user] = {Synthetic(user, 0)};
        if (user % 2 == 0) samples[user].push_back(Synthetic(user, 1));
        ASSERT_EQ(index.Add(user, samples[user]), HXBIO_OK);
    }
    const auto lineOf = [](std::size_t sampleCount, int level) {
        return sampleCount == 1 ? Threshold(level, kMixed) : SearchThreshold(level, kMixed);
    };

    // Some owners of one sample score between the two lines, where the line of users would refuse them.
    int betweenTheLines = 0;
    for (std::uint32_t owner = 1; owner <= kMixed; ++owner) {
        for (int blur = 1; blur <= 20; ++blur) {
            const Template probe = Blurred(Synthetic(owner), blur);
            const CMatcher matcher(probe);
            CUserScore quick;
            CUserScore thorough;
            for (const Template& sample : samples[owner]) {
                quick.Add(matcher.Score(Prepare(sample), Effort::RejectEarly));
                thorough.Add(matcher.Score(Prepare(sample), Effort::Thorough));
            }
            // Whether a user who is no candidate is found depends on the quick comparison alone.
            if (!IsCandidate(quick.Best())) continue;
            for (int level = kLowestSecurityLevel; level <= kHighestSecurityLevel; ++level) {
                const float threshold = lineOf(samples[owner].size(), level);
                std::uint32_t user = 0;
                const Result result = index.Identify({probe}, level, {}, user);
                EXPECT_EQ(result == HXBIO_OK, thorough.Value() >= threshold)
                    << "user " << owner << ", blur " << blur << ", level " << level << ": " << thorough.Value();
                if (result == HXBIO_OK) {
                    EXPECT_EQ(user, owner);
                }
                betweenTheLines += samples[owner].size() == 1 && thorough.Value() >= threshold &&
                                   thorough.Value() < SearchThreshold(level, kMixed);
            }
        }
    }
    EXPECT_GT(betweenTheLines, 0);
}

TEST(SearchIndexSiteTest, AtASiteWhoseStrangersReachHighTheLineOfUsersRises) {
    // Users of one finger each stand for a sensor whose strangers score as high as owners; users of fingers of their
    // own for one whose strangers lie where the tuning sensors' did. Seventeen users of two samples give each other
    // 34 probes times 16 users, more than the fewest strangers that a raise is drawn from; sixteen would not.
    constexpr std::uint32_t kSite = 17;
    constexpr int kUnenrolled = 100;
    CSearchIndex alike(2);
    CSearchIndex apart(2);
    for (std::uint32_t user = 1; user <= kSite; ++user) {
        ASSERT_EQ(
            alike.Add(user, {Synthetic(7, static_cast<int>(2 * user)), Synthetic(7, static_cast<int>(2 * user + 1))}),
            HXBIO_OK);
        ASSERT_EQ(apart.Add(user, {Synthetic(user, 0), Synthetic(user, 1)}), HXBIO_OK);
    }
    alike.AwaitSurvey();
    apart.AwaitSurvey();
    EXPECT_EQ(apart.SiteRaise(), 0);
    EXPECT_GT(alike.SiteRaise(), 10);

    // The raise reaches the search: no probe of the shared finger matches below the raised line, and some that the
    // tuning sensors' line would let through are refused.
    const std::size_t pairs = kSite * SamplePairs(2);
    const float raised = SearchThreshold(kLowestSecurityLevel, pairs, alike.SiteRaise());
    int refusedAboveTheLine = 0;
    for (int blur = 1; blur <= 10; ++blur) {
        const Template probe = Blurred(Synthetic(7, kUnenrolled), blur);
        const CMatcher matcher(probe);
        float best = 0;
        for (std::uint32_t user = 1; user <= kSite; ++user) {
            CUserScore score;
            for (const int sample : {0, 1}) {
                score.Add(matcher.Score(Prepare(Synthetic(7, static_cast<int>(2 * user) + sample)), Effort::Thorough));
            }
            best = std::max(best, score.Value());
        }
        std::uint32_t user = 0;
        const bool found = alike.Identify({probe}, kLowestSecurityLevel, {}, user) == HXBIO_OK;
        EXPECT_TRUE(!found || best >= raised) << blur;
        refusedAboveTheLine += !found && best >= SearchThreshold(kLowestSecurityLevel, pairs);
    }
    EXPECT_GT(refusedAboveTheLine, 0);
    std::uint32_t user = 0;
    EXPECT_EQ(apart.Identify({Synthetic(kSite)}, kLevel, {}, user), HXBIO_OK);
    EXPECT_EQ(user, kSite);

    // Too few strangers say nothing: one user fewer and the line is the tuning sensors' again.
    ASSERT_EQ(alike.Remove(kSite), HXBIO_OK);
    alike.AwaitSurvey();
    EXPECT_EQ(alike.SiteRaise(), 0);
    EXPECT_EQ(alike.Identify({Synthetic(7, kUnenrolled)}, kLowestSecurityLevel, {}, user), HXBIO_OK);
}

}  // namespace
}  // namespace gk::fingerprint
