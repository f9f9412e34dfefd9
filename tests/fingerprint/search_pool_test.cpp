#include "fingerprint/matching/search_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace gk::fingerprint {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kThreads = 4;
constexpr std::size_t kShares = 1000;

/// Hands out the shares 0 to `count` - 1 and counts how often each is handed out and done.
class CCountedWork : public CSearchPool::CWork {
public:
    explicit CCountedWork(std::size_t count, std::function<bool(std::size_t)> ends = {})
        : m_handedOut(count), m_done(count), m_ends(std::move(ends)) {}

    std::optional<std::size_t> Next() override {
        if (m_next == m_handedOut.size()) return std::nullopt;
        ++m_handedOut[m_next];
        return m_next++;
    }

    bool Ends(std::size_t share) override {
        ++m_done[share];
        return m_ends && m_ends(share);
    }

    std::vector<int> m_handedOut;  // Asked by one thread at a time.
    std::vector<std::atomic<int>> m_done;

private:
    std::size_t m_next = 0;
    std::function<bool(std::size_t)> m_ends;
};

TEST(SearchPoolTest, OneThreadAndManyDoEveryShareHandedOutOnce) {
    for (const std::size_t threads : {std::size_t{1}, kThreads}) {
        CSearchPool pool(threads);
        EXPECT_EQ(pool.ThreadCount(), threads);
        const auto work = std::make_shared<CCountedWork>(kShares);
        EXPECT_EQ(pool.Run(work), std::nullopt);
        for (std::size_t share = 0; share < kShares; ++share) {
            ASSERT_EQ(work->m_handedOut[share], 1) << threads << " threads, share " << share;
            // A share may be done again only while another thread is still on it.
            ASSERT_GE(work->m_done[share], 1) << threads << " threads, share " << share;
        }
    }
}

TEST(SearchPoolTest, TheFirstShareThatEndsTheWorkIsTheAnswer) {
    CSearchPool pool(kThreads);
    const auto work = std::make_shared<CCountedWork>(kShares, [](std::size_t share) { return share % 300 == 299; });
    const std::optional<std::size_t> ended = pool.Run(work);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended % 300, 299U);
    // The work ended there: none was handed out after all threads knew.
    EXPECT_LT(std::count(work->m_handedOut.begin(), work->m_handedOut.end(), 1), static_cast<std::ptrdiff_t>(kShares));
}

TEST(SearchPoolTest, AFailureEndsTheRunWithItsException) {
    struct Failing : CCountedWork {
        explicit Failing(bool throwsInNext) : CCountedWork(kShares), inNext(throwsInNext) {}
        std::optional<std::size_t> Next() override {
            const std::optional<std::size_t> share = CCountedWork::Next();
            if (inNext && share == 500) throw std::runtime_error("next");
            return share;
        }
        bool Ends(std::size_t share) override {
            if (!inNext && share == 500) throw std::runtime_error("ends");
            return CCountedWork::Ends(share);
        }
        bool inNext;
    };
    CSearchPool pool(kThreads);
    for (const bool inNext : {true, false}) {
        EXPECT_THROW(pool.Run(std::make_shared<Failing>(inNext)), std::runtime_error) << inNext;
    }
    // The pool serves the next run as before.
    EXPECT_EQ(pool.Run(std::make_shared<CCountedWork>(kShares)), std::nullopt);
}

TEST(SearchPoolTest, AShareHeldUpInOneThreadIsDoneAgainAndTheRunWaitsNotForIt) {
    // The first helper to do a share of the second half stays inside until the test lets it go, after the run has
    // returned; were the run to wait for it, it would come out only once that wait timed out. The caller waits at
    // the second half until a helper is held, lest it do every share before the helpers wake.
    constexpr auto kLongest = 20s;
    std::promise<void> letGo;
    const std::shared_future<void> goes = letGo.get_future().share();
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::size_t> held = kShares;
    const auto work = std::make_shared<CCountedWork>(kShares, [&](std::size_t share) {
        if (share < kShares / 2) return false;
        if (std::this_thread::get_id() == caller) {
            for (const auto since = std::chrono::steady_clock::now();
                 held == kShares && std::chrono::steady_clock::now() - since < kLongest;) {
                std::this_thread::yield();
            }
            return false;
        }
        std::size_t none = kShares;
        if (held.compare_exchange_strong(none, share)) goes.wait_for(kLongest);
        return false;
    });

    CSearchPool pool(kThreads);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pool.Run(work), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLongest / 2);
    ASSERT_LT(held, kShares);
    EXPECT_GE(work->m_done[held], 2);
    letGo.set_value();

    // The held thread comes back to serve the next run.
    EXPECT_EQ(pool.Run(std::make_shared<CCountedWork>(kShares)), std::nullopt);
}

}  // namespace
}  // namespace gk::fingerprint
