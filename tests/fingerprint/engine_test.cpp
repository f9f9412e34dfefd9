#include "fingerprint/engine.h"

#include <atomic>
#include <future>
#include <latch>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testkit/base/wait.h"
#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

using testkit::CapturedText;
using testkit::EnrolledFingers;
using testkit::EnrolledText;

constexpr int kLevel = 5;

class EngineTest : public testing::Test {
protected:
    /// User n has the fingers n and 1000 + n.
    void IndexUsers(std::uint32_t count) {
        for (std::uint32_t user = 1; user <= count; ++user) {
            ASSERT_EQ(m_engine.AddToIndex(EnrolledText({user, 1000 + user}), user), HXBIO_OK);
        }
    }

    /// 0 for nobody.
    std::uint32_t Owner(testkit::FingerNumber finger, const CandidateFilter& filter = {}) const {
        std::uint32_t user = 0;
        const Result result = m_engine.Identify(CapturedText(finger), kLevel, user, filter);
        EXPECT_EQ(result, user == 0 ? HXBIO_ERROR_IDENTIFY_FAIL : HXBIO_OK);
        return user;
    }

    CEngine m_engine;
};

TEST_F(EngineTest, TemplatesSurviveTheWayFromTerminalToDatabaseAndBack) {
    const Fingers enrolled = EnrolledFingers({1, 2});
    std::string text;
    ASSERT_EQ(m_engine.ImportAsText(enrolled, text), HXBIO_OK);
    SharedFir fir;
    ASSERT_EQ(m_engine.CreateTemplate(text, fir), HXBIO_OK);
    Fingers exported;
    ASSERT_EQ(m_engine.Export(fir.get(), exported), HXBIO_OK);
    EXPECT_EQ(exported, enrolled);
}

TEST_F(EngineTest, VerifiesEitherFingerAndNoStrangerAtEveryLevel) {
    const std::string stored = EnrolledText({1, 2});
    for (int level = kLowestSecurityLevel; level <= kHighestSecurityLevel; ++level) {
        ASSERT_EQ(m_engine.SetSecurityLevel(level), HXBIO_OK);
        for (const testkit::FingerNumber finger : {1, 2, 3}) {
            SharedFir captured;
            ASSERT_EQ(m_engine.ImportCaptured(testkit::FingerTemplate(finger), captured), HXBIO_OK);
            bool matched = false;
            ASSERT_EQ(m_engine.VerifyMatch(captured.get(), stored, matched), HXBIO_OK);
            EXPECT_EQ(matched, finger != 3) << "level " << level << ", finger " << finger;
        }
    }
}

TEST_F(EngineTest, BadInputIsAnErrorAndNeverAMatch) {
    IndexUsers(1);
    const std::string good = EnrolledText({1});
    const std::string cut = good.substr(0, good.size() - 2);
    for (const FirInput& bad : {FirInput(""), FirInput(cut), FirInput(FirHandle())}) {
        bool matched = true;
        EXPECT_NE(m_engine.VerifyMatch(bad, bad, matched), HXBIO_OK);
        EXPECT_FALSE(matched);
        EXPECT_NE(m_engine.VerifyMatch(good, bad, matched), HXBIO_OK);
        EXPECT_NE(m_engine.AddToIndex(bad, 2), HXBIO_OK);
        std::uint32_t user = 0;
        const Result result = m_engine.Identify(bad, kLevel, user);
        EXPECT_TRUE(result != HXBIO_OK && !IsNoMatch(result));
    }

    SharedFir fir;
    EXPECT_EQ(m_engine.ImportCaptured(Bytes(kMaxTemplateSize, 0), fir), HXBIO_ERROR_INVALID_DATA);
    EXPECT_EQ(m_engine.Import({}, Purpose::Enroll, fir), HXBIO_ERROR_INVALID_DATA);
    EXPECT_EQ(m_engine.Import(EnrolledFingers({1}), Purpose::Verify, fir), HXBIO_ERROR_INVALID_PARAMETER);
    std::string text;
    EXPECT_EQ(m_engine.ImportAsText(EnrolledFingers({1, 2, 3, 4, 5, 6}), text), HXBIO_ERROR_INVALID_DATA);

    for (const int level : {0, 10}) {
        std::uint32_t user = 0;
        EXPECT_EQ(m_engine.Identify(good, level, user), HXBIO_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(m_engine.SetSecurityLevel(level), HXBIO_ERROR_INVALID_PARAMETER);
    }
}

TEST_F(EngineTest, TheIndexFollowsAdditionsAndRemovals) {
    IndexUsers(20);
    EXPECT_EQ(Owner(7), 7U);
    EXPECT_EQ(Owner(1007), 7U);
    EXPECT_EQ(Owner(21), 0U);
    EXPECT_EQ(m_engine.AddToIndex(EnrolledText({21}), 7), HXBIO_ERROR_INDEX_USER_EXISTS);

    // The last user takes the place of the first one removed, and is then removed from there.
    for (const std::uint32_t user : {7, 20, 18}) {
        ASSERT_EQ(m_engine.RemoveFromIndex(user), HXBIO_OK);
        EXPECT_EQ(m_engine.RemoveFromIndex(user), HXBIO_ERROR_INDEX_NO_USER);
        EXPECT_EQ(Owner(user), 0U);
        EXPECT_EQ(Owner(19), 19U);
    }
    std::uint32_t count = 0;
    ASSERT_EQ(m_engine.CountIndexedUsers(count), HXBIO_OK);
    EXPECT_EQ(count, 17U);

    ASSERT_EQ(m_engine.ClearIndex(), HXBIO_OK);
    EXPECT_EQ(Owner(19), 0U);
    IndexUsers(1);
}

TEST_F(EngineTest, TheFilterIsAskedBeforeEachCandidate) {
    IndexUsers(4);
    std::vector<std::uint32_t> asked;
    EXPECT_EQ(Owner(3,
                    [&](std::uint32_t user) {
                        asked.push_back(user);
                        return CandidateAction::Compare;
                    }),
              3U);
    // Other threads of the search may ask about the next user while the owner is being compared.
    EXPECT_THAT(asked, testing::AnyOf(testing::ElementsAre(1, 2, 3), testing::ElementsAre(1, 2, 3, 4)));

    EXPECT_EQ(Owner(3, [](std::uint32_t user) { return user == 3 ? CandidateAction::Skip : CandidateAction::Compare; }),
              0U);

    std::uint32_t user = 0;
    EXPECT_EQ(m_engine.Identify(CapturedText(1), kLevel, user, [](std::uint32_t) { return CandidateAction::Stop; }),
              1288U);
    EXPECT_EQ(m_engine.Identify(CapturedText(1), kLevel, user,
                                [](std::uint32_t) -> CandidateAction { throw std::runtime_error("filter"); }),
              HXBIO_ERROR_INTERNAL);
}

TEST_F(EngineTest, SearchesRunSideBySideWhileTheIndexChanges) {
    constexpr std::uint32_t kSearches = 3;
    IndexUsers(10);
    std::latch allInside(kSearches);
    std::vector<std::jthread> searches;
    for (std::uint32_t finger = 5; finger < 5 + kSearches; ++finger) {
        searches.emplace_back([&, finger] {
            const auto meetTheOthers = [&](std::uint32_t user) {
                if (user == 1) allInside.arrive_and_wait();
                return CandidateAction::Compare;
            };
            EXPECT_EQ(Owner(finger, meetTheOthers), finger);
            EXPECT_EQ(Owner(finger), finger);
        });
    }
    allInside.wait();
    EXPECT_EQ(m_engine.RemoveFromIndex(2), HXBIO_OK);
    EXPECT_EQ(m_engine.AddToIndex(EnrolledText({11}), 11), HXBIO_OK);
}

TEST_F(EngineTest, SearchesThatAlwaysOverlapDoNotKeepARemovalOut) {
    IndexUsers(2);
    std::atomic<int> begun = 0;
    const auto search = [&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            Owner(1, [&](std::uint32_t) {
                // Stays inside until the next search is, unless that one is being held back.
                const int own = ++begun;
                const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
                EXPECT_TRUE(testkit::Eventually([&] {
                    return begun > own || stop.stop_requested() || std::chrono::steady_clock::now() > patience;
                }));
                return CandidateAction::Skip;
            });
        }
    };
    std::future<Result> removal;
    const std::jthread searches[] = {std::jthread(search), std::jthread(search)};
    ASSERT_TRUE(testkit::Eventually([&] { return begun >= 2; }));

    removal = std::async(std::launch::async, [&] { return m_engine.RemoveFromIndex(2); });
    ASSERT_EQ(removal.wait_for(testkit::kPatience), std::future_status::ready);
    EXPECT_EQ(removal.get(), HXBIO_OK);
}

}  // namespace
}  // namespace gk::fingerprint
