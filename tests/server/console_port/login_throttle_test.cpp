#include "server/console_port/login_throttle.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "testkit/base/manual_clock.h"
#include "testkit/base/temp_home.h"

namespace gk::server::console_port {
namespace {

// Where an operator has logged in outlives the throttle, so a new one lets his attempts from there past the guesses at
// his id from elsewhere; a line that a crash cut short trusts nobody.
TEST(LoginThrottleTest, WhereAnOperatorLoggedInIsKeptInItsFile) {
    testkit::CManualClock clock;
    const testkit::CTempHome home;
    const Path file = home.File("trusted_logins");
    CLoginThrottle(clock, file).NoteSuccess("10.0.0.1", "0001");
    AppendToFile(file, "10.0.0.2 0001");

    CLoginThrottle throttle(clock, file);
    // Ten free guesses, and the first of the queue at once: the next one from elsewhere would wait.
    for (int address = 1; address <= 11; ++address) {
        const std::string from = fmt::format("10.1.0.{}", address);
        ASSERT_TRUE(throttle.AwaitTurn(from, "0001"));
        throttle.NoteFailure(from, "0001");
    }
    const auto tryNow = [&](const std::string& address) {
        bool queued = false;
        const bool checked =
            throttle.AwaitTurn(address, "0001", {.gone = [] { return true; }, .queued = [&] { queued = true; }});
        return std::pair(checked, queued);
    };
    EXPECT_EQ(tryNow("10.0.0.1"), std::pair(true, false));
    EXPECT_EQ(tryNow("10.0.0.2"), std::pair(false, true));
    EXPECT_EQ(tryNow("10.1.0.1"), std::pair(false, true));
}

// A stranger makes up ids faster than any of them grows old: the throttle's memory stays bounded, and it still slows
// the pair that has failed too often.
TEST(LoginThrottleTest, AFloodOfMadeUpIdsKeepsItsMemoryBoundedAndForgetsNoSlowedPair) {
    testkit::CManualClock clock;
    CLoginThrottle throttle(clock);
    for (int failure = 0; failure < 6; ++failure) {
        throttle.NoteFailure("10.0.0.9", "0001");
    }
    constexpr int kMadeUp = 300'000;
    for (int id = 0; id < kMadeUp; ++id) {
        const std::string madeUp = fmt::format("X{}", id);
        ASSERT_TRUE(throttle.AwaitTurn("10.0.0.9", madeUp));
        throttle.NoteFailure("10.0.0.9", madeUp);
    }
    EXPECT_LT(throttle.Entries(), kMadeUp);
    EXPECT_FALSE(throttle.AwaitTurn("10.0.0.9", "0001", {.gone = [] { return true; }}));
}

}  // namespace
}  // namespace gk::server::console_port
