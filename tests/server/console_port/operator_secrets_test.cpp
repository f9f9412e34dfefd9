#include "server/core/operation_gates.h"
#include "server/users/user_cache.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

/// An operator with every right over users, beside a second manager who has fingerprints and an ordinary user, both in
/// the operator's scope.
class OperatorSecretsTest : public ConsolePortTest {
protected:
    OperatorSecretsTest() {
        m_site.AddUser({.id = "0002", .password = "2222", .fingers = {21}, .privilege = kAdminPrivilege});
        m_site.AddUser({.id = "0003", .password = "3333", .fingers = {31}});
        AddToScope({"0002", "0003"});
    }

    ResultCode Change(std::string_view id, const std::function<void(GKDB_USERINFO&)>& change) {
        auto user = m_clerk.Ask(PVREQ_GET_USER_INFO, id).First<GKDB_USERINFO>();
        change(user);
        return m_clerk.Ask(PVREQ_UPDATE_USER_INFO, id, user).result;
    }

    CRawConsole m_clerk = Operator({.user_function = kAllFunctions});
};

TEST_F(OperatorSecretsTest, NobodyIsRaisedOrOustedExceptByAManager) {
    const auto privilege = [](std::int32_t id) { return [id](GKDB_USERINFO& user) { user.privilege = id; }; };
    EXPECT_EQ(Change(kOperatorId, privilege(kAdminPrivilege)), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(Change(kOperatorId, privilege(kPowerUserPrivilege)), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(Change("0003", privilege(5)), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(Change("0002", privilege(kUserPrivilege)), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(Change("0003", privilege(kGuestPrivilege)), kOk);
    EXPECT_EQ(User(kOperatorId).privilege, 5);

    GKDB_USERINFO accomplice = SampleUser("0004");
    accomplice.privilege = kAdminPrivilege;
    EXPECT_EQ(m_clerk.Ask(PVREQ_REGISTER_USER_INFO, 5, accomplice, 0).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(m_clerk.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_USER_INFO, 1, accomplice, 0).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, kOk);
}

TEST_F(OperatorSecretsTest, AnOperatorsValidityIsForAManagerAlone) {
    const auto ends = [](OleDate day) { return [day](GKDB_USERINFO& user) { user.expdate = day; }; };
    const auto byManager = [&](std::string_view id, const std::function<void(GKDB_USERINFO&)>& change) {
        GKDB_USERINFO user = User(id);
        change(user);
        return m_console.Ask(PVREQ_UPDATE_USER_INFO, id, user).result;
    };
    const OleDate today = m_clock.LocalNow().StartOfDay();
    const OleDate yesterday = today - 24h;
    EXPECT_EQ(Change("0002", ends(yesterday)), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(Change(kOperatorId, ends(today + 24h * 365 * 2000)), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(Change("0003", ends(yesterday)), kOk);
    EXPECT_TRUE(Connect().LogIn("0002", "2222"));

    // A console sends the days that it showed at its own hours; the stored hours stay.
    const OleDate since = At(2000, 1, 1, 8, 30);
    ASSERT_EQ(byManager("0002", [&](GKDB_USERINFO& user) { user.regdate = since; }), kOk);
    EXPECT_EQ(Change("0002",
                     [&](GKDB_USERINFO& user) {
                         user.regdate = user.regdate.StartOfDay();
                         user.username = "Renamed";
                     }),
              kOk);
    EXPECT_EQ(User("0002").username, "Renamed");
    EXPECT_EQ(User("0002").regdate, since);

    ASSERT_EQ(byManager(kOperatorId, ends(yesterday)), kOk);
    EXPECT_FALSE(Connect().LogIn(kOperatorId, "5555"));
}

TEST_F(OperatorSecretsTest, AnotherOperatorsSecretsReadAsEmpty) {
    EXPECT_EQ(m_clerk.Ask(PVREQ_GET_USER_INFO, "0002").First<GKDB_USERINFO>().password, "");
    EXPECT_THAT(m_clerk.Ask(PVREQ_GET_USER_FP_DATA, "0002").Numbers(), ElementsAre(kOk, 0));
    EXPECT_THAT(m_clerk.Ask(PVREQ_GET_USER_FP_DATA, "0003").Numbers(), ElementsAre(kOk, EnrolledText({31}).size()));
    ASSERT_EQ(m_console.Ask(PVREQ_SET_USER_FP_IMAGE, "0002", 1, 2, 2, Bytes(4)).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_GET_USER_FP_IMAGE, "0002", 1).result, GKSERVER_ERROR_USERNOTADMIN);

    const auto secrets = [](CRawConsole& console, ConsoleRequestId id, const GKDB_USERQUERY& query) {
        std::vector<std::string> shown;
        for (const UserRecordRow& row : console.Ask(id, query, 0, 10).Rows<UserRecordRow>()) {
            shown.push_back(row.user.password.String() + (row.fingerprint.fir.Empty() ? "" : "+finger"));
        }
        return shown;
    };
    const GKDB_USERQUERY plain{.listtype = UserListType::FullRecords};
    const auto expected = ElementsAre("", "", "3333+finger", "5555");
    EXPECT_THAT(secrets(m_clerk, PVREQ_GET_USER_LIST, plain), expected);
    EXPECT_THAT(secrets(m_clerk, PVREQ_GET_PRIV_USER_LIST, plain), expected);
    EXPECT_THAT(secrets(m_console, PVREQ_GET_USER_LIST, plain),
                ElementsAre("1234", "2222+finger", "3333+finger", "5555"));
}

TEST_F(OperatorSecretsTest, UpdatesKeepAnotherOperatorsSecrets) {
    const std::string own = EnrolledText({91});
    EXPECT_EQ(Change("0002", [](GKDB_USERINFO& user) { user.username = "Renamed"; }), kOk);
    EXPECT_EQ(Change("0002", [](GKDB_USERINFO& user) { user.password = "9999"; }), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(Change("0002", [](GKDB_USERINFO& user) { user.password = "2222"; }), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(m_clerk.Ask(PVREQ_UPDATE_USER_FP_DATA, "0002", 0).result, kOk);
    EXPECT_EQ(m_clerk.Ask(PVREQ_UPDATE_USER_FP_DATA, "0002", own.size(), TextAsBytes(own)).result,
              GKSERVER_ERROR_USERNOTADMIN);

    EXPECT_EQ(User("0002").username, "Renamed");
    EXPECT_TRUE(Connect().LogIn("0002", "2222"));
    EXPECT_THAT(Connect().Ask(PVREQ_CHECK_ADMIN, "0002", CapturedText(21), 1).Numbers(), ElementsAre(kOk, 1));

    EXPECT_EQ(Change(kOperatorId, [](GKDB_USERINFO& user) { user.password = "6666"; }), kOk);
    EXPECT_TRUE(Connect().LogIn(kOperatorId, "6666"));
}

TEST_F(OperatorSecretsTest, ALogInEndsWithThePrivilegeThatItHad) {
    CRawConsole demoted = Connect();
    ASSERT_TRUE(demoted.LogIn("0002", "2222"));
    ASSERT_EQ(demoted.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
    const GKDB_USERINFO asManager = User("0002");
    GKDB_USERINFO asClerk = asManager;
    asClerk.privilege = 5;
    ASSERT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", asClerk).result, kOk);
    EXPECT_TRUE(demoted.WaitUntilClosed());
    EXPECT_TRUE(m_console.Sync()) << "the change ends only the log-ins that stood on what it changed";

    CRawConsole again = Connect();
    ASSERT_TRUE(again.LogIn("0002", "2222"));
    EXPECT_EQ(again.Ask(PVREQ_UPDATE_USER_INFO, "0002", asManager).result, GKSERVER_ERROR_USERNOTADMIN);
    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, kOk);
    EXPECT_TRUE(again.WaitUntilClosed());

    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_PRIV_INFO, 5, true).result, kOk);
    EXPECT_TRUE(m_clerk.WaitUntilClosed());
}

TEST_F(OperatorSecretsTest, AnUpdateUnderWayDoesNotUndoADemotion) {
    const GKDB_USERINFO own = User(kOperatorId);
    ASSERT_TRUE(m_console.Sync());
    {
        const CUserCache::CEditor otherChange = m_site.Services().users.Edit();
        m_clerk.Begin(CRawConsole::Compose(PVREQ_UPDATE_USER_INFO, kOperatorId, own));
        ASSERT_TRUE(Eventually([&] { return m_site.Services().gates.IsMemoryLocked() != kOk; }));
        m_site.ExecuteSql("UPDATE HVGK_USERINFO SET privilege = 2 WHERE privilege = 5");
    }
    EXPECT_EQ(m_clerk.Await(PVREQ_UPDATE_USER_INFO).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(User(kOperatorId).privilege, kUserPrivilege);
}

TEST_F(ConsolePortTest, ATerminalIsNoWayToAnotherOperatorsSecrets) {
    CVirtualTerminal& door = m_site.AddTerminal();
    CRawConsole fitter = Operator({.node_function = kAllFunctions});
    AddToScope({CSite::kManagerId}, {1});
    EXPECT_EQ(fitter.Ask(PVREQ_ADD_USER_TO_NODE, 1, CSite::kManagerId, false).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_FALSE(door.User("0001"));
    EXPECT_EQ(fitter.Ask(PVREQ_ADD_USER_TO_NODE, 1, kOperatorId, true).result, kOk);

    GKUserProperty manager{.authType = AuthType::Password};
    manager.userId = CSite::kManagerId;
    manager.password = "6666";
    EXPECT_EQ(door.Enrol(manager, {}, testkit::Enrolment::Replace), GKSERVER_ERROR_NOUSER);
    EXPECT_EQ(User(CSite::kManagerId).password, CSite::kManagerPassword);
}

}  // namespace
}  // namespace gk::server::console_port
