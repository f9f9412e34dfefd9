#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

/// An operator of privilege 5 with every right but the manager's, whose scope holds terminal 1 and user 0003. Terminal
/// 2 and user 0004 lie outside it; both users are linked to both terminals.
class ScopeTest : public ConsolePortTest {
protected:
    /// Another operators' privilege.
    static constexpr std::int32_t kOtherPrivilege = 6;

    ScopeTest() {
        m_site.AddUser({.id = "0003", .password = "3333", .links = {{1, kSaved}, {2, kSaved}}});
        m_site.AddUser({.id = "0004", .password = "4444", .links = {{1, kSaved}, {2, kSaved}}});
        AddToScope({"0003"}, {1});
        EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_PRIV_INFO, GKDB_PRIVINFO{.privid = kOtherPrivilege}).result, kOk);
    }

    GKDB_USERINFO Renamed(std::string_view id) {
        GKDB_USERINFO user = User(id);
        user.username = "Renamed";
        return user;
    }

    CVirtualTerminal& m_inside = m_site.AddTerminal({.node = 1});
    CVirtualTerminal& m_outside = m_site.AddTerminal({.node = 2});
    CRawConsole m_clerk = Operator({.system_function = kAllFunctions,
                                    .user_function = kAllFunctions,
                                    .group_function = kAllFunctions,
                                    .node_function = kAllFunctions,
                                    .log_function = kAllFunctions});
};

TEST_F(ScopeTest, NothingOutsideTheScopeIsChangedCommandedOrGivenAway) {
    GKDB_CUSTOMMESSAGE message{.targetdate = At(2026, 2, 1)};
    message.userid = "0004";
    const msg::CNetMessage refused[] = {
        CRawConsole::Compose(PVREQ_UPDATE_USER_INFO, "0004", Renamed("0004")),
        CRawConsole::Compose(PVREQ_UPDATE_USER_FP_DATA, "0004", 0),
        CRawConsole::Compose(PVREQ_DELETE_USER_INFO, "0004", true),
        CRawConsole::Compose(PVREQ_GET_USER_FP_DATA, "0004"),
        CRawConsole::Compose(PVREQ_SET_USER_FP_IMAGE, "0004", 2, 5, 3, Bytes(15, 9)),
        CRawConsole::Compose(PVREQ_GET_USER_FP_IMAGE, "0004", 2),
        CRawConsole::Compose(PVREQ_UPDATE_APB_STATUS, "0004", 1),
        CRawConsole::Compose(PVREQ_REGISTER_CUSTOM_MESSAGE, message),
        CRawConsole::Compose(PVREQ_DELETE_MESSAGE_INFO, "0004", ""),
        CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1, "0004"),
        CRawConsole::Compose(PVREQ_UPDATE_USER_TIMEZONE_CODE, 1, "0004", 2, false),
        CRawConsole::Compose(PVREQ_UPDATE_NODE_USER, 2, "0003", false, false),
        CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 2, ""),
        CRawConsole::Compose(PVREQ_SYNCHRONIZE_USER_INFO, 2, "0003"),
        CRawConsole::Compose(PVREQ_UPDATE_NODE_INFO, 2, Node(2)),
        CRawConsole::Compose(PVREQ_DELETE_NODE_INFO, 2, true),
        CRawConsole::Compose(PVREQ_SET_NODE_CURRENT_TIME, 2, At(2030, 5, 6, 7)),
        CRawConsole::Compose(PVREQ_CONTROL_GATE, 2, GateCommand::Open),
        CRawConsole::Compose(PVREQ_DISCONNECT_NODE, 2),
        CRawConsole::Compose(PVREQ_FORMAT_NODE, 2),
        CRawConsole::Compose(PVREQ_CAPTURE_FP_IMAGE, 2),
        CRawConsole::Compose(PVREQ_GET_NODE_USER_LIST, 2, 0, GKTerminalListQuery()),
        CRawConsole::Compose(PVREQ_ADD_NODE_TO_PRIV_NODE, kOperatorPrivilege, 2),
        CRawConsole::Compose(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, kOtherPrivilege, 0),
        CRawConsole::Compose(PVREQ_REGISTER_USER_INFO, kOtherPrivilege, SampleUser("0007"), 0),
        CRawConsole::Compose(PVREQ_REGISTER_NODE_INFO, kOtherPrivilege, GKDB_NODEINFO{.nodeid = 3}, GKSensorSettings(),
                             GKTerminalSettings{.networkTimeout = 20}),
        CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, kOperatorPrivilege, "0004"),
    };
    ASSERT_EQ(m_console.Ask(PVREQ_ADD_NODE_TO_PRIV_NODE, kOtherPrivilege, 2).result, kOk);
    const auto messages = [&] { return m_console.Ask(PVREQ_GET_MESSAGE_COUNT, GKDB_MESSAGEQUERY()).Numbers(); };
    const auto messagesBefore = messages();
    for (const msg::CNetMessage& request : refused) {
        EXPECT_EQ(m_clerk.Ask(request).result, GKSERVER_ERROR_USERNOTADMIN) << std::hex << request.GetId();
    }

    EXPECT_EQ(User("0004").username, "User 0004");
    EXPECT_EQ(m_console.Ask(PVREQ_GET_USER_INFO, "0007").result, GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(Node(2).nodeid, 2);
    EXPECT_TRUE(m_outside.User("0003"));
    EXPECT_TRUE(m_outside.User("0004"));
    EXPECT_TRUE(m_inside.User("0004"));
    EXPECT_EQ(messages(), messagesBefore);
    std::int32_t stillInScope = 0;
    EXPECT_EQ(db::GKDB_CheckPrivNode(m_site.Handle(), kOtherPrivilege, 2, &stillInScope, nullptr), kOk);
    EXPECT_EQ(stillInScope, 1);
    GKDB_NODEQUERY inScope{.privid = kOperatorPrivilege, .searchtype = NodeSearch::ByIdInScope};
    inScope.keyword = "2";
    EXPECT_EQ(m_console.Ask(PVREQ_GET_NODE_COUNT, inScope).Numbers(), std::vector<std::uint32_t>({kOk, 0}));
}

TEST_F(ScopeTest, InsideTheScopeAndOnHimselfTheOperatorWorksAsBefore) {
    EXPECT_EQ(m_clerk.Ask(PVREQ_UPDATE_USER_INFO, "0003", Renamed("0003")).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_UPDATE_USER_INFO, kOperatorId, Renamed(kOperatorId)).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_CONTROL_GATE, 1, GateCommand::Open).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_REMOVE_USER_FROM_NODE, 1, "0003").result, kOk);
    EXPECT_FALSE(m_inside.User("0003"));

    // His new user enters his scope, so that he can go on working on him.
    EXPECT_EQ(m_clerk.Ask(PVREQ_REGISTER_USER_INFO, kOperatorPrivilege, SampleUser("0006"), 0).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_UPDATE_USER_INFO, "0006", Renamed("0006")).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_ADD_USER_TO_NODE2, 1, "0006", false, true).result, kOk);

    // Lists and the records that the monitor reads stay open, without the secrets of users outside the scope; a
    // manager is bound by no scope.
    const GKDB_USERINFO outsider = m_clerk.Ask(PVREQ_GET_USER_INFO, "0004").First<GKDB_USERINFO>();
    EXPECT_EQ(outsider.username, "User 0004");
    EXPECT_EQ(outsider.password, "");
    std::vector<std::string> passwords;
    const GKDB_USERQUERY everybody{.listtype = UserListType::FullRecords};
    for (const UserRecordRow& row : m_clerk.Ask(PVREQ_GET_USER_LIST, everybody, 0, 10).Rows<UserRecordRow>()) {
        passwords.push_back(row.user.userid.String() + ":" + row.user.password.String());
    }
    EXPECT_THAT(passwords, ElementsAre("0001:", "0003:3333", "0004:", "0006:2468", "0009:5555"));
    EXPECT_EQ(m_clerk.Ask(PVREQ_GET_NODE_INFO, 2).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_GET_NODE_LIST, GKDB_NODEQUERY(), 0, 10).Rows<GKDB_NODELISTROW>().size(), 2U);
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0004", Renamed("0004")).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_CONTROL_GATE, 2, GateCommand::Open).result, kOk);
}

TEST_F(ScopeTest, ScopesAndBulkDeletionsAreNotHisAndGroupsGoOnlyWithMembersInside) {
    constexpr std::int32_t kMixedGroup = 7;
    constexpr std::int32_t kOwnGroup = 8;
    m_site.AddGroup(kMixedGroup);
    m_site.AddGroup(kOwnGroup);
    m_site.AddUser({.id = "0005", .group = kMixedGroup});
    m_site.AddUser({.id = "0006", .group = kMixedGroup});
    m_site.AddUser({.id = "0007", .group = kOwnGroup});
    AddToScope({"0005", "0007"});

    // What lies in his own scope would become another's to work on, and his own would grow.
    const msg::CNetMessage refused[] = {
        CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, kOtherPrivilege, "0005"),
        CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, kOperatorPrivilege, "0005"),
        CRawConsole::Compose(PVREQ_ADD_NODE_TO_PRIV_NODE, kOtherPrivilege, 1),
        CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_PRIV_USER, kOperatorPrivilege, "0005"),
        CRawConsole::Compose(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, kOperatorPrivilege, 1),
        CRawConsole::Compose(PVREQ_DELETE_USER_INFO_SE, true, 1),
    };
    for (const msg::CNetMessage& request : refused) {
        EXPECT_EQ(m_clerk.Ask(request).result, GKSERVER_ERROR_USERNOTADMIN) << std::hex << request.GetId();
    }
    std::int32_t inScope = 1;
    EXPECT_EQ(db::GKDB_CheckPrivUser(m_site.Handle(), kOtherPrivilege, "0005", &inScope, nullptr), kOk);
    EXPECT_EQ(inScope, 0);
    EXPECT_EQ(db::GKDB_CheckPrivNode(m_site.Handle(), kOperatorPrivilege, 1, &inScope, nullptr), kOk);
    EXPECT_EQ(inScope, 1);
    EXPECT_EQ(m_inside.PresentPassword("0003", "3333").value, "0003");
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_PRIV_USER, kOtherPrivilege, "0005").result, kOk);

    // Deleting a group with force takes every member out of it. The operator himself may be one, whether his own scope
    // holds him or not, but he does not stand in for a member outside it.
    const auto join = [&](std::string_view id, std::int32_t group) {
        GKDB_USERINFO user = User(id);
        user.groupid = group;
        EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, id, user).result, kOk) << id;
    };
    join(kOperatorId, kOwnGroup);
    EXPECT_EQ(m_clerk.Ask(PVREQ_DELETE_GROUP_INFO, kOwnGroup, true).result, kOk);
    EXPECT_EQ(User("0007").groupid, 0);
    EXPECT_EQ(User(kOperatorId).groupid, 0);

    AddToScope({kOperatorId});
    join(kOperatorId, kMixedGroup);
    EXPECT_EQ(m_clerk.Ask(PVREQ_DELETE_GROUP_INFO, kMixedGroup, true).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(User("0006").groupid, kMixedGroup);
    EXPECT_EQ(User(kOperatorId).groupid, kMixedGroup);
    EXPECT_EQ(m_console.Ask(PVREQ_GET_GROUP_INFO, kMixedGroup).result, kOk);
    join("0006", 0);
    EXPECT_EQ(m_clerk.Ask(PVREQ_DELETE_GROUP_INFO, kMixedGroup, true).result, kOk);
    EXPECT_EQ(User("0005").groupid, 0);
}

// A manager's bulk deletion holds the doors for as long as users are deleted, and only so long. Deletions of his own
// users, or of ids that nobody has, do not let a bound operator keep the doors outside his scope busy with it.
TEST_F(ScopeTest, HisDeletionsKeepNoManagersBulkDeletionUp) {
    constexpr std::int32_t kCard = 55;
    m_site.AddUser({.id = "0005", .card = kCard, .links = {{2, kLinked}}});
    m_site.AddUser({.id = "0006"});
    AddToScope({"0006"});
    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, kOk);
    ASSERT_EQ(m_outside.PresentCard(kCard).result, GKCOMSVR_ERR_SERVER_BUSY);

    m_clock.Advance(20s);
    m_clerk.Ask(PVREQ_DELETE_USER_INFO, "0999", true);
    EXPECT_EQ(m_clerk.Ask(PVREQ_DELETE_USER_INFO, "0006", true).result, kOk);
    m_clock.Advance(20s);
    EXPECT_EQ(m_outside.PresentCard(kCard).value, "0005");

    // The manager's own deletion keeps it up. The clock has reached the minute at which the day's work is done, which
    // refuses deletions while it runs.
    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, kOk);
    m_clock.Advance(20s);
    ResultCode deleted = kOk;
    ASSERT_TRUE(Eventually([&] {
        deleted = m_console.Ask(PVREQ_DELETE_USER_INFO, "0003", true).result;
        return deleted != GKSERVER_ERROR_LOCKED_MEM;
    }));
    ASSERT_EQ(deleted, kOk);
    m_clock.Advance(20s);
    EXPECT_EQ(m_outside.PresentCard(kCard).result, GKCOMSVR_ERR_SERVER_BUSY);
}

}  // namespace
}  // namespace gk::server::console_port
