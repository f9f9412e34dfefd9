// An operator bound to a scope, against a real server on loopback: what reaches beyond his scope is not his.

#include "db/api/privileges.h"
#include "tests/system/operator_site.h"

namespace gk::testkit {
namespace {

constexpr NodeId kOwnDoor = 1;
constexpr NodeId kOtherDoor = 2;
constexpr std::string_view kClerk = "0005";
constexpr std::string_view kOtherClerk = "0006";
constexpr std::int32_t kOwnCard = 4711;
constexpr std::int32_t kOtherCard = 4712;

/// The clerk may do anything with users and terminals within his scope: door 1 and user 0002. Another clerk's scope
/// holds door 2 and user 0003. Both users may pass both doors.
class ScopedOperators : public testing::Test {
protected:
    ScopedOperators() {
        m_site.AddUsers(std::vector<UserSeed>{
            {.id = "0002", .card = kOwnCard, .links = {{kOwnDoor, kLinked}, {kOtherDoor, kLinked}}},
            {.id = "0003", .card = kOtherCard, .links = {{kOwnDoor, kLinked}, {kOtherDoor, kLinked}}},
        });
        m_site.AddToScope(m_clerks, {"0002"}, {kOwnDoor});
        m_site.AddToScope(m_otherClerks, {"0003"}, {kOtherDoor});
        m_site.Start();
    }

    std::int32_t InScope(std::int32_t privilege, std::string_view user) {
        std::int32_t inScope = 0;
        EXPECT_EQ(db::GKDB_CheckPrivUser(m_site.Handle(), privilege, std::string(user).c_str(), &inScope, nullptr),
                  kOk);
        return inScope;
    }
    std::int32_t InScope(std::int32_t privilege, NodeId node) {
        std::int32_t inScope = 0;
        EXPECT_EQ(db::GKDB_CheckPrivNode(m_site.Handle(), privilege, node, &inScope, nullptr), kOk);
        return inScope;
    }

    static constexpr GKDB_PRIVINFO kEveryRight{.user_function = kAllFunctions, .node_function = kAllFunctions};
    COperatorSite m_site;
    const std::int32_t m_clerks = m_site.AddOperator(kClerk, kEveryRight);
    const std::int32_t m_otherClerks = m_site.AddOperator(kOtherClerk, kEveryRight);
};

// Renewed every 25 s, his lock would hold every door of the site.
TEST_F(ScopedOperators, HisBulkDeletionKeepsNoDoorBusy) {
    CVirtualTerminal& ownDoor = m_site.AddTerminal({.node = kOwnDoor});
    CVirtualTerminal& otherDoor = m_site.AddTerminal({.node = kOtherDoor});
    CRawConsole clerk = m_site.LogIn(kClerk);

    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(otherDoor.PresentCard(kOtherCard).value, "0003");
    EXPECT_EQ(ownDoor.PresentCard(kOwnCard).value, "0002");

    // He deletes his own users one by one all the same.
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, kOk);
    EXPECT_EQ(ownDoor.PresentCard(kOwnCard).value, "");

    // A manager's lock still holds.
    CRawConsole manager = m_site.LogInAsManager();
    ASSERT_EQ(manager.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, kOk);
    EXPECT_EQ(otherDoor.PresentCard(kOtherCard).result, GKCOMSVR_ERR_SERVER_BUSY);
    ASSERT_EQ(manager.Ask(PVREQ_DELETE_USER_INFO_SE, false, 1).result, kOk);
    EXPECT_EQ(otherDoor.PresentCard(kOtherCard).value, "0003");
}

// What he hands to another privilege's scope becomes its operators' to work on, and his own scope is not his to grow.
TEST_F(ScopedOperators, HeChangesNoPrivilegesScope) {
    CRawConsole clerk = m_site.LogIn(kClerk);
    const msg::CNetMessage changes[] = {
        CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, m_otherClerks, "0002"),
        CRawConsole::Compose(PVREQ_ADD_NODE_TO_PRIV_NODE, m_otherClerks, kOwnDoor),
        CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, m_clerks, "0003"),
        CRawConsole::Compose(PVREQ_ADD_NODE_TO_PRIV_NODE, m_clerks, kOtherDoor),
        CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_PRIV_USER, m_clerks, "0002"),
        CRawConsole::Compose(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, m_clerks, kOwnDoor),
    };
    for (const msg::CNetMessage& change : changes) {
        EXPECT_EQ(clerk.Ask(change).result, GKSERVER_ERROR_USERNOTADMIN) << std::hex << change.GetId();
    }
    EXPECT_EQ(InScope(m_otherClerks, "0002"), 0);
    EXPECT_EQ(InScope(m_otherClerks, kOwnDoor), 0);
    EXPECT_EQ(InScope(m_clerks, "0003"), 0);
    EXPECT_EQ(InScope(m_clerks, "0002"), 1);
    EXPECT_EQ(InScope(m_clerks, kOwnDoor), 1);

    CRawConsole otherClerk = m_site.LogIn(kOtherClerk);
    GKDB_USERINFO user = otherClerk.Ask(PVREQ_GET_USER_INFO, "0002").First<GKDB_USERINFO>();
    user.username = "Renamed";
    EXPECT_EQ(otherClerk.Ask(PVREQ_UPDATE_USER_INFO, "0002", user).result, GKSERVER_ERROR_USERNOTADMIN);

    // A manager changes scopes as before.
    CRawConsole manager = m_site.LogInAsManager();
    EXPECT_EQ(manager.Ask(PVREQ_ADD_USER_TO_PRIV_USER, m_otherClerks, "0002").result, kOk);
    EXPECT_EQ(InScope(m_otherClerks, "0002"), 1);
}

// Unlinking every user of his own door, or deleting it with them, would unlink the users of others too: it is for a
// door of his users alone.
TEST_F(ScopedOperators, HeUnlinksEveryUserOfHisDoorOnlyWhenTheyAreAllHis) {
    CVirtualTerminal& ownDoor = m_site.AddTerminal({.node = kOwnDoor, .networkTimeout = 1});
    CRawConsole clerk = m_site.LogIn(kClerk);
    EXPECT_EQ(clerk.Ask(PVREQ_REMOVE_USER_FROM_NODE, kOwnDoor, "").result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_NODE_INFO, kOwnDoor, true).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(ownDoor.PresentCard(kOtherCard).value, "0003");
    EXPECT_EQ(ownDoor.PresentCard(kOwnCard).value, "0002");

    // Each console's request holds the door a moment longer for a series of its own.
    CRawConsole manager = m_site.LogInAsManager();
    ASSERT_TRUE(Eventually([&] { return manager.Ask(PVREQ_REMOVE_USER_FROM_NODE, kOwnDoor, "0003").result == kOk; }));
    EXPECT_TRUE(Eventually([&] { return clerk.Ask(PVREQ_REMOVE_USER_FROM_NODE, kOwnDoor, "").result == kOk; }));
    EXPECT_EQ(ownDoor.PresentCard(kOwnCard).value, "");
}

// What a door that was away is owed of a user outside his scope, or of one who is gone, is not his to cancel, else the
// door keeps that user as he was, secrets and all, and nothing sends the change again.
TEST(ScopedOperatorsAndADoorAway, CancelOnlyWhatItIsOwedOfTheirOwnUsers) {
    COperatorSite site;
    site.AddUsers(std::vector<UserSeed>{
        {.id = "0002", .card = kOwnCard, .links = {{kOwnDoor, kSaved}}},
        {.id = "0003", .card = kOtherCard, .links = {{kOwnDoor, kSaved}}},
        {.id = "0004", .links = {{kOwnDoor, kSaved}}},
    });
    const std::int32_t clerks =
        site.AddOperator(kClerk, {.user_function = kAllFunctions, .node_function = kAllFunctions});
    site.AddToScope(clerks, {"0002", "0004"}, {kOwnDoor});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = kOwnDoor});
    ASSERT_TRUE(door.User("0002") && door.User("0003") && door.User("0004"));
    door.Disconnect();
    CRawConsole manager = site.LogInAsManager();
    CRawConsole clerk = site.LogIn(kClerk);

    ASSERT_EQ(manager.Ask(PVREQ_REMOVE_USER_FROM_NODE, kOwnDoor, "0002").result, kOk);
    ASSERT_TRUE(site.IsPending(kOwnDoor, "0002"));
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_SYNC_INFO, kOwnDoor, "").result, kOk);
    EXPECT_FALSE(site.IsPending(kOwnDoor, "0002"));

    ASSERT_EQ(manager.Ask(PVREQ_REMOVE_USER_FROM_NODE, kOwnDoor, "0003").result, kOk);
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_SYNC_INFO, kOwnDoor, "").result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_TRUE(site.IsPending(kOwnDoor, "0003"));

    ASSERT_EQ(manager.Ask(PVREQ_DELETE_USER_INFO, "0004", true).result, kOk);
    ASSERT_TRUE(site.IsPending(kOwnDoor, "0004"));
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_SYNC_INFO, kOwnDoor, "0004").result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_TRUE(site.IsPending(kOwnDoor, "0004"));

    ASSERT_TRUE(door.LogIn(site.TerminalPort()));
    EXPECT_TRUE(Eventually([&] { return !door.User("0003") && !door.User("0004"); }));
    EXPECT_TRUE(door.User("0002")) << "his own cancellation holds";
}

}  // namespace
}  // namespace gk::testkit
