#include "server/users/user_cache.h"
#include "server/users/user_changes.h"
#include "server/users/user_distribution.h"
#include "tests/server/support.h"

namespace gk::server {
namespace {

TEST(Distribution, NeverLetsAnOvertakenDownloadUndoARevocation) {
    CSite site;
    site.AddUser({.id = "0001", .card = 1, .fingers = {1}, .links = {{1, kSaved}}});
    CVirtualTerminal& door = site.AddTerminal();
    const Services& services = site.Services();
    const ChangeContext context{site.Database()};

    const UserCacheEntry withLostCard = services.users.Find("0001").value();
    GKDB_USERINFO record = withLostCard.record;
    record.rfid = 2;
    ASSERT_EQ(services.userChanges.PropagateUserUpdate(context, "0001", record).result, kOk);
    EXPECT_EQ(services.distribution.Replace(context, 1, withLostCard), kOk);
    EXPECT_EQ(door.User("0001").value().property.cardNumber, 2);

    const UserCacheEntry withOldFinger = services.users.Find("0001").value();
    ASSERT_EQ(services.userChanges.PropagateFingerprintUpdate(context, "0001", EnrolledText({2})).result, kOk);
    EXPECT_EQ(services.distribution.Replace(context, 1, withOldFinger), kOk);
    EXPECT_EQ(door.User("0001").value().templates, DownloadBlockOf(EnrolledFingers({2})));

    ASSERT_EQ(services.userChanges.DeleteUser(context, "0001", /*force=*/true).result, kOk);
    EXPECT_EQ(services.distribution.Store(context, 1, withOldFinger), kOk);
    EXPECT_EQ(door.UserCount(), 0);
    EXPECT_FALSE(site.IsPending(1, "0001"));
}

TEST(Distribution, HasADeletionOnRecordForEveryTerminalBeforeItWaitsForOne) {
    CSite site;
    site.AddUser({.id = "0001", .links = {{1, kSaved}, {2, kSaved}}});
    CVirtualTerminal* const doors[] = {&site.AddTerminal({.node = 1}), &site.AddTerminal({.node = 2})};

    for (CVirtualTerminal* door : doors) {
        door->Hold(TerminalCommand::DeleteUser);
    }
    std::jthread deletion([&] { site.Services().userChanges.DeleteUser({site.Database()}, "0001", /*force=*/true); });
    for (CVirtualTerminal* door : doors) {
        ASSERT_TRUE(door->WaitForCommand(TerminalCommand::DeleteUser));
    }
    EXPECT_TRUE(site.IsPending(1, "0001") && site.IsPending(2, "0001"));
    for (CVirtualTerminal* door : doors) {
        door->Recover();
    }
    deletion.join();
    EXPECT_FALSE(site.IsPending(1, "0001") || site.IsPending(2, "0001"));
}

TEST(Distribution, AChangeReachesEveryOtherTerminalWhileOneHoldsItsCommand) {
    CSite site;
    site.AddUser({.id = "0001", .links = {{1, kSaved}, {2, kSaved}, {3, kSaved}}});
    CVirtualTerminal& slow = site.AddTerminal({.node = 1});
    const CVirtualTerminal* others[] = {&site.AddTerminal({.node = 2}), &site.AddTerminal({.node = 3})};

    slow.Hold(TerminalCommand::DeleteUser);
    ChangeOutcome outcome;
    std::jthread deletion(
        [&] { outcome = site.Services().userChanges.DeleteUser({site.Database()}, "0001", /*force=*/true); });
    ASSERT_TRUE(slow.WaitForCommand(TerminalCommand::DeleteUser));
    for (const CVirtualTerminal* other : others) {
        EXPECT_TRUE(Eventually([&] { return other->UserCount() == 0; }));
    }
    EXPECT_TRUE(site.IsPending(1, "0001"));
    slow.Recover();
    deletion.join();
    EXPECT_EQ(outcome.result, kOk);
    EXPECT_EQ(outcome.terminals.handled, 3);
    EXPECT_EQ(outcome.terminals.failed, 0);
    EXPECT_EQ(slow.UserCount(), 0);
}

TEST(Distribution, QueuesNoFingersForATerminalWithoutASensor) {
    CSite site;
    site.AddUser({.id = "0001", .card = 1, .links = {{1, kSaved}}});
    site.AddTerminal({.hardwareType = 5}).Disconnect();
    const ChangeOutcome outcome =
        site.Services().userChanges.PropagateFingerprintUpdate({site.Database()}, "0001", EnrolledText({1}));
    EXPECT_EQ(std::pair(outcome.terminals.handled, outcome.terminals.failed), std::pair(1, 0));
    EXPECT_FALSE(site.IsPending(1, "0001"));
}

TEST(Distribution, ReplacesAStaleCopyAndHoldsNoLockWhileItWaits) {
    CSite site;
    site.AddUser({.id = "0001", .card = 1, .links = {{1, kSaved}, {2, kLinked}}});
    CVirtualTerminal& slow = site.AddTerminal({.node = 1});
    CVirtualTerminal& other = site.AddTerminal({.node = 2});
    const Services& services = site.Services();
    slow.Edit([](TerminalState& state) { state.users["0001"].property.cardNumber = 99; });
    services.distribution.Rows().Queue(site.Database(), 1, "0001");

    slow.Hold(TerminalCommand::DeleteUser);
    std::jthread download([&] {
        EXPECT_EQ(services.distribution.Store({site.Database()}, 1, services.users.Find("0001").value()), kOk);
    });
    ASSERT_TRUE(slow.WaitForCommand(TerminalCommand::DeleteUser));
    EXPECT_EQ(other.Enrol({.userId = GKUserID("0002"), .authType = AuthType::Card, .cardNumber = 2}), kOk);
    slow.Recover();
    download.join();

    EXPECT_EQ(slow.User("0001").value().property.cardNumber, 1);
    EXPECT_FALSE(site.IsPending(1, "0001"));
}

TEST(Distribution, RetriesARowThatTheDatabaseRefused) {
    CManualClock clock;
    CSite site({.clock = &clock});
    RefuseWrites(site, "INSERT", "HVGK_TERMINALSYNC");
    EXPECT_EQ(site.Services().distribution.Remove({site.Database()}, 1, "0001"), GKCOMSVR_ERR_CONNECTION_FAIL);
    AllowWrites(site);
    EXPECT_FALSE(site.IsPending(1, "0001"));
    clock.Advance(1s);
    EXPECT_TRUE(Eventually([&] { return site.IsPending(1, "0001"); }));
}

TEST(PendingRows, ASettledRowGoesWithItsBatchUnlessALaterChangeTookItOver) {
    CSite site;
    site.AddUser({.id = "0001", .card = 1, .links = {{1, kSaved}}});
    site.AddUser({.id = "0002", .card = 2, .links = {{1, kSaved}}});
    CPendingRows& rows = site.Services().distribution.Rows();
    for (const char* id : {"0001", "0002"}) {
        rows.Queue(site.Database(), 1, id);
        rows.Settle(1, id);
        EXPECT_FALSE(rows.MayBePending(site.Database(), 1, id));
    }
    ResultCode result = kOk;
    EXPECT_TRUE(rows.PendingUsers(site.Database(), 1, result).empty());

    // The settled row says nothing of the terminal's copy, but the change needs it.
    QueuedRows queued;
    {
        CTransaction transaction(site.Database());
        const NodeId nodes[] = {1};
        ASSERT_EQ(rows.QueueWithChange(site.Database(), nodes, "0002", queued), kOk);
        ASSERT_EQ(transaction.Finish(kOk), kOk);
    }
    EXPECT_TRUE(queued.written.test(1));
    EXPECT_FALSE(queued.stale.test(1));

    EXPECT_TRUE(rows.RemoveSettled());
    EXPECT_FALSE(site.IsPending(1, "0001"));
    EXPECT_TRUE(site.IsPending(1, "0002"));
    EXPECT_EQ(rows.PendingUsers(site.Database(), 1, result), std::vector<std::string>{"0002"});
}

TEST(PendingRows, EveryUserOfABatchGoesThoughItCommitsInParts) {
    CSite site;
    const std::vector<std::string> ids = {"0001", "0002", "0003", "0004", "0005"};
    for (const std::string& id : ids) {
        site.AddUser({.id = id, .card = std::stoi(id), .links = {{1, kSaved}, {2, kSaved}}});
    }
    CPendingRows& rows = site.Services().distribution.Rows();
    for (const std::string& id : ids) {
        for (const NodeId node : {1, 2}) {
            rows.Queue(site.Database(), node, id);
            rows.Settle(node, id);
        }
    }
    EXPECT_TRUE(rows.RemoveSettled());
    for (const std::string& id : ids) {
        EXPECT_FALSE(site.IsPending(1, id) || site.IsPending(2, id)) << id;
    }
}

TEST(PendingRows, APartThatTheDatabaseRefusedLeavesItsRowsPendingAndTheOthersGo) {
    CSite site;
    const std::vector<std::string> ids = {"0001", "0002", "0003"};
    CPendingRows& rows = site.Services().distribution.Rows();
    for (const std::string& id : ids) {
        site.AddUser({.id = id, .card = std::stoi(id), .links = {{1, kSaved}}});
        rows.Queue(site.Database(), 1, id);
    }
    // The first part takes the first two users, and the second user's deletion is refused (ids are stored padded). The
    // batch's own thread may come first: it finds the second user settled before the first, and so never deletes the
    // first user's row alone.
    RefuseWrites(site, "DELETE", "HVGK_TERMINALSYNC WHEN OLD.userid LIKE '0002%'");
    for (const char* id : {"0002", "0001", "0003"}) {
        rows.Settle(1, id);
    }
    (void)rows.RemoveSettled();
    AllowWrites(site);
    EXPECT_TRUE(site.IsPending(1, "0001") && site.IsPending(1, "0002"));
    EXPECT_TRUE(rows.MayBePending(site.Database(), 1, "0001"));

    EXPECT_TRUE(rows.RemoveSettled());
    EXPECT_TRUE(site.IsPending(1, "0001") && site.IsPending(1, "0002"));
    EXPECT_FALSE(site.IsPending(1, "0003"));
}

}  // namespace
}  // namespace gk::server
