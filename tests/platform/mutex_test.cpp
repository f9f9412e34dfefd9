#include "platform/mutex.h"

#include <future>

#include <gtest/gtest.h>

#include "testkit/base/manual_clock.h"

namespace gk {
namespace {

using namespace std::chrono_literals;

/// A flag that one thread raises and another waits for, on a clock that the test moves.
struct Signal {
    bool WaitUntil(const CClock& clock, TimePoint deadline) {
        CUniqueLock lock(mutex);
        return changed.WaitUntil(lock, clock, deadline, [this]() GK_REQUIRES(mutex) { return raised; });
    }

    void Raise() {
        const CLock lock(mutex);
        raised = true;
        changed.NotifyAll();
    }

    CMutex mutex;
    CConditionVariable changed;
    bool raised GK_GUARDED_BY(mutex) = false;
};

TEST(ConditionVariable, WaitsUntilThePredicateHoldsOrTheClockReachesTheDeadline) {
    testkit::CManualClock clock;
    const TimePoint deadline = clock.Now() + 10ms;
    Signal timedOut;
    auto waiter = std::async(std::launch::async, [&] { return timedOut.WaitUntil(clock, deadline); });
    clock.Advance(9ms);
    EXPECT_EQ(waiter.wait_for(50ms), std::future_status::timeout);
    clock.Advance(1ms);
    EXPECT_FALSE(waiter.get());

    Signal raised;
    waiter = std::async(std::launch::async, [&] { return raised.WaitUntil(clock, TimePoint::max()); });
    raised.Raise();
    EXPECT_TRUE(waiter.get());

    // Raised before the wait, it is seen even at the deadline.
    EXPECT_TRUE(raised.WaitUntil(clock, clock.Now()));
}

TEST(UniqueLock, LetsOthersInWhileUnlockedAndHoldsAgainAfterwards) {
    CMutex mutex;
    const auto othersMayEnter = [&] {
        return std::async(std::launch::async,
                          [&] {
                              if (!mutex.TryLock()) return false;
                              mutex.Unlock();
                              return true;
                          })
            .get();
    };

    CUniqueLock lock(mutex);
    EXPECT_FALSE(othersMayEnter());
    lock.Unlock();
    EXPECT_FALSE(lock.OwnsLock());
    EXPECT_TRUE(othersMayEnter());
    lock.Lock();
    EXPECT_FALSE(othersMayEnter());
}

}  // namespace
}  // namespace gk
