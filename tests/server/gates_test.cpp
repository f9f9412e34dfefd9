#include "tests/server/support.h"

namespace gk::server {
namespace {

constexpr ConsoleId kFirst = 1000;
constexpr ConsoleId kSecond = 1001;

TEST(Gates, AllowOneUserUpdateAndOneDeletionRunAtATime) {
    CManualClock clock;
    COperationGates gates(clock);
    {
        const auto update = gates.TryBeginUserUpdate();
        EXPECT_TRUE(update);
        EXPECT_FALSE(gates.TryBeginUserUpdate());
        EXPECT_EQ(gates.IsMemoryLocked(), GKSERVER_ERROR_LOCKED_MEM);
    }
    EXPECT_EQ(gates.IsMemoryLocked(), kOk);

    EXPECT_EQ(gates.JoinDeletionRun(kFirst), kOk);
    clock.Advance(9s);
    gates.NoteDeletion(kFirst);
    clock.Advance(9s);
    EXPECT_EQ(gates.JoinDeletionRun(kSecond), GKSERVER_ERROR_LOCKED_MEM);
    gates.NoteDeletion(kSecond);
    EXPECT_FALSE(gates.TryBeginDailyPass());
    clock.Advance(1s);

    const auto pass = gates.TryBeginDailyPass();
    EXPECT_TRUE(pass);
    EXPECT_EQ(gates.JoinDeletionRun(kFirst), GKSERVER_ERROR_LOCKED_MEM);
}

TEST(TerminalLocks, HoldATerminalForOneConsole) {
    CManualClock clock;
    CTerminalLocks locks(clock);
    EXPECT_EQ(locks.LockNode(1, kFirst), kOk);
    EXPECT_EQ(locks.LockNodeAlone(1, kSecond), GKSERVER_ERROR_LOCKED_NODE);
    EXPECT_EQ(locks.LockNodeAlone(2, kSecond), GKSERVER_ERROR_LOCKED_MEM);

    locks.UnlockNode(1, 5s);
    EXPECT_EQ(locks.LockNode(1, kFirst), kOk);
    clock.Advance(5s);
    EXPECT_EQ(locks.LockNode(1, kSecond), GKSERVER_ERROR_LOCKED_NODE) << "taking it again cancels the release";
    locks.UnlockNode(1, 5s);
    clock.Advance(5s);
    EXPECT_EQ(locks.LockNodeAlone(1, kSecond), kOk);
}

TEST(BatchLock, LiftsWhenTheDeletionsEndOrFallSilent) {
    CManualClock clock;
    int stops = 0;
    CBatchLock batch(clock, [&stops] { ++stops; });
    EXPECT_EQ(batch.Begin(), 1);
    EXPECT_EQ(batch.Begin(), 2);
    EXPECT_EQ(stops, 2);

    clock.Advance(29s);
    batch.NoteActivity();
    clock.Advance(29s);
    EXPECT_TRUE(batch.IsHeld());
    clock.Advance(1s);
    batch.NoteActivity();
    EXPECT_FALSE(batch.IsHeld());

    EXPECT_EQ(batch.End(1), 1);
    clock.Advance(10min);
    EXPECT_EQ(batch.Begin(), 1) << "the abandoned one is forgotten";
    EXPECT_EQ(batch.End(5), 0);
    EXPECT_FALSE(batch.IsHeld());
}

}  // namespace
}  // namespace gk::server
