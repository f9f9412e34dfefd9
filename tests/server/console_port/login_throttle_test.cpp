#include "server/console_port/login_throttle.h"

#include <algorithm>
#include <filesystem>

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

// A line that a crash cut short is dropped when the file is read again, so the next log-in's line is whole; lines that
// name no address or no id trust nobody and are dropped too.
TEST(LoginThrottleTest, ACutOrMalformedLineCostsNoLaterLogIn) {
    testkit::CManualClock clock;
    const testkit::CTempHome home;
    const Path file = home.File("trusted_logins");
    AppendToFile(file, "10.0.0.1 0001\nnot-an-address 0001\n10.0.0.4 \n 0001\n10.0.0.5 0001 x\n10.0.0.2 00");
    CLoginThrottle(clock, file).NoteSuccess("10.0.0.3", "0001");

    const CLoginThrottle throttle(clock, file);
    EXPECT_TRUE(throttle.IsTrusted("10.0.0.1", "0001"));
    EXPECT_TRUE(throttle.IsTrusted("10.0.0.3", "0001"));
    EXPECT_FALSE(throttle.IsTrusted("10.0.0.2", "00"));
    EXPECT_FALSE(throttle.IsTrusted("10.0.0.2", "0001"));
    EXPECT_EQ(ReadFile(file), "10.0.0.1 0001\n10.0.0.3 0001\n");
}

// An operator who logs in from ever more addresses makes it remember only his latest few, in memory and in the file,
// and the trust of others stays; what he leaves is no stranger's back-off.
TEST(LoginThrottleTest, EachUserIsTrustedAtHisLatestSixteenAddressesOnly) {
    testkit::CManualClock clock;
    const testkit::CTempHome home;
    const Path file = home.File("trusted_logins");
    CLoginThrottle throttle(clock, file);
    throttle.NoteSuccess("10.0.0.1", "0001");
    throttle.NoteSuccess("10.0.0.1", "0009");
    constexpr int kAddresses = 40;
    for (int address = 0; address < kAddresses; ++address) {
        throttle.NoteSuccess(fmt::format("fd00::{:x}", address), "0009");
    }
    EXPECT_FALSE(throttle.IsTrusted("fd00::17", "0009"));
    EXPECT_TRUE(throttle.IsTrusted("fd00::18", "0009"));
    EXPECT_FALSE(throttle.IsTrusted("10.0.0.1", "0009"));
    EXPECT_TRUE(throttle.IsTrusted("10.0.0.1", "0001"));
    // An address stays known while anybody is trusted there.
    EXPECT_FALSE(throttle.IsKnownAddress("fd00::17"));
    EXPECT_TRUE(throttle.IsKnownAddress("fd00::18"));
    EXPECT_TRUE(throttle.IsKnownAddress("10.0.0.1"));

    const CLoginThrottle again(clock, file);
    EXPECT_FALSE(again.IsTrusted("fd00::17", "0009"));
    EXPECT_TRUE(again.IsTrusted("fd00::27", "0009"));
    EXPECT_TRUE(again.IsTrusted("10.0.0.1", "0001"));
    EXPECT_FALSE(again.IsKnownAddress("fd00::17"));
    EXPECT_TRUE(again.IsKnownAddress("10.0.0.1"));
    EXPECT_EQ(std::ranges::count(ReadFile(file).value(), '\n'), 1 + 16);

    CLoginThrottle inMemory(clock);
    for (int address = 0; address < 300'000; ++address) {
        inMemory.NoteSuccess(fmt::format("fd00::{:x}", address), "0009");
    }
    EXPECT_LE(inMemory.Entries(), 16U);
}

// A file that another user may write, or a link to one, could make a stranger trusted: it is not read.
TEST(LoginThrottleTest, AFileThatOthersMayWriteOrALinkIsNotRead) {
    testkit::CManualClock clock;
    const testkit::CTempHome home;
    const Path file = home.File("trusted_logins");
    AppendToFile(file, "10.0.0.1 0001\n");
    std::filesystem::permissions(file, std::filesystem::perms::others_write, std::filesystem::perm_options::add);
    EXPECT_FALSE(CLoginThrottle(clock, file).IsTrusted("10.0.0.1", "0001"));
    CLoginThrottle(clock, file).NoteSuccess("10.0.0.2", "0001");
    EXPECT_EQ(ReadFile(file), "10.0.0.1 0001\n") << "nothing is written to it";

    const Path elsewhere = home.File("elsewhere");
    AppendToFile(elsewhere, "10.0.0.1 0001\n");
    const Path link = home.File("linked_logins");
    std::filesystem::create_symlink(elsewhere, link);
    EXPECT_FALSE(CLoginThrottle(clock, link).IsTrusted("10.0.0.1", "0001"));
    EXPECT_TRUE(CLoginThrottle(clock, elsewhere).IsTrusted("10.0.0.1", "0001"));
}

// A link put in the file's place while the server runs takes no line: the append fails, and the whole file is put in
// place of the link instead, as it is after any failed append, so that no cut line joins the next.
TEST(LoginThrottleTest, ALinkPutInPlaceOfTheFileLaterTakesNoLine) {
    testkit::CManualClock clock;
    const testkit::CTempHome home;
    const Path file = home.File("trusted_logins");
    const Path elsewhere = home.File("elsewhere");
    AppendToFile(elsewhere, "kept\n");
    CLoginThrottle throttle(clock, file);
    throttle.NoteSuccess("10.0.0.1", "0001");
    std::filesystem::remove(file);
    std::filesystem::create_symlink(elsewhere, file);

    throttle.NoteSuccess("10.0.0.2", "0001");
    EXPECT_EQ(ReadFile(elsewhere), "kept\n");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadFile(file), "10.0.0.1 0001\n10.0.0.2 0001\n");
}

}  // namespace
}  // namespace gk::server::console_port
