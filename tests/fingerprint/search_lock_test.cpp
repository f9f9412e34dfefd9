#include "fingerprint/matching/search_lock.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace gk::fingerprint {
namespace {

TEST(SearchLockTest, TheHoldOfASearchEndsOnWhicheverThreadLastHasIt) {
    CSearchLock lock;
    std::optional<CSearchLock::CHold> search(lock.ForSearch());
    std::atomic<bool> changed = false;
    std::jthread change([&] {
        const CSearchLock::CHold hold = lock.ForChange();
        changed = true;
    });
    // A change waits for the search that holds the users.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(changed);
    // The thread that finishes the search's last share ends its hold, not the one that took it.
    std::jthread lastHelper([held = std::move(*search)] {});
    search.reset();
    lastHelper.join();
    change.join();
    EXPECT_TRUE(changed);
    // And the change's own hold ended with it: searches go on.
    const CSearchLock::CHold next = lock.ForSearch();
}

}  // namespace
}  // namespace gk::fingerprint
