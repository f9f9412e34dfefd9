#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

/// User 0003 exists, user 0555 does not, and privilege 5 is the first free one.
class PrivilegesTest : public ConsolePortTest {
protected:
    static constexpr std::int32_t kFree = 5;

    PrivilegesTest() { m_site.AddUser({.id = "0003"}); }

    ResultCode Register(std::int32_t privilege) {
        return m_console.Ask(PVREQ_REGISTER_PRIV_INFO, GKDB_PRIVINFO{.privid = privilege}).result;
    }

    std::uint32_t UsersInScope(std::int32_t privilege) {
        return m_console.Ask(PVREQ_GET_USER_COUNT, GKDB_USERQUERY{.privid = privilege}).Numbers().at(1);
    }

    bool InScope(std::int32_t privilege, NodeId node) {
        std::int32_t inScope = 0;
        EXPECT_EQ(db::GKDB_CheckPrivNode(m_site.Handle(), privilege, node, &inScope, nullptr), kOk);
        return inScope != 0;
    }

    bool InScope(std::int32_t privilege, const char* userId) {
        std::int32_t inScope = 0;
        EXPECT_EQ(db::GKDB_CheckPrivUser(m_site.Handle(), privilege, userId, &inScope, nullptr), kOk);
        return inScope != 0;
    }
};

// A privilege registered later under the number would inherit the scope, and so would a user.
TEST_F(PrivilegesTest, AScopeIsGivenOnlyToAPrivilegeAndUsersThatExist) {
    ASSERT_THAT(m_console.Ask(PVREQ_GET_VALID_PRIV_ID).Numbers(), ElementsAre(kOk, kFree));
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_PRIV_USER, kFree, "0003").result, GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_NODE_TO_PRIV_NODE, kFree, 1).result, GKDBSVR_ERR_NODATA_QUERIED);
    ASSERT_EQ(Register(kFree), kOk);
    EXPECT_EQ(UsersInScope(kFree), 0U);
    EXPECT_FALSE(InScope(kFree, 1));

    const std::pair<msg::CNetMessage, ResultCode> refused[] = {
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, kFree, "0555"), GKSERVER_ERROR_NOUSER},
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, kFree + 1, "0555"), GKDBSVR_ERR_NODATA_QUERIED},
        // The built-in privileges have no scope, which is refused before anything else is looked at.
        {CRawConsole::Compose(PVREQ_ADD_USER_TO_PRIV_USER, kAdminPrivilege, "0555"), GKSERVER_ERROR_INVALID_NODEID},
        {CRawConsole::Compose(PVREQ_ADD_NODE_TO_PRIV_NODE, kFree, kMaxNodeId + 1), GKSERVER_ERROR_INVALID_NODEID},
        {CRawConsole::Compose(PVREQ_ADD_NODE_TO_PRIV_NODE, kFree, -1), GKSERVER_ERROR_INVALID_NODEID},
        {CRawConsole::Compose(PVREQ_ADD_NODE_TO_PRIV_NODE, -kFree, 1), GKSERVER_ERROR_INVALID_NODEID},
    };
    for (const auto& [request, refusal] : refused) {
        EXPECT_EQ(m_console.Ask(request).result, refusal) << request;
    }
    EXPECT_FALSE(InScope(kFree, "0555"));
    EXPECT_FALSE(InScope(kFree, kMaxNodeId + 1));
    EXPECT_FALSE(InScope(kFree, -1));

    EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_PRIV_USER, kFree, "0003").result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_NODE_TO_PRIV_NODE, kFree, 1).result, kOk);
    EXPECT_EQ(UsersInScope(kFree), 1U);

    // A forced deletion takes the scope along, so that the next privilege of the number starts without one.
    ASSERT_EQ(m_console.Ask(PVREQ_DELETE_PRIV_INFO, kFree, true).result, kOk);
    ASSERT_EQ(Register(kFree), kOk);
    EXPECT_EQ(UsersInScope(kFree), 0U);
    EXPECT_FALSE(InScope(kFree, 1));
}

TEST_F(PrivilegesTest, OperatorsDefineOnlyPrivilegesThatCanBeListedAndDeleted) {
    for (const std::int32_t privilege : {-kFree, 0, kGuestPrivilege}) {
        EXPECT_EQ(Register(privilege), GKDBSVR_ERR_INVALID_PARAM) << privilege;
    }
    EXPECT_EQ(m_console.Ask(PVREQ_GET_PRIV_INFO, -kFree).result, GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(Register(kPowerUserPrivilege), GKDBSVR_ERR_DATA_DUPLICATED);
    EXPECT_EQ(Register(kFree), kOk);
    EXPECT_EQ(Register(kFree), GKDBSVR_ERR_DATA_DUPLICATED);
}

// A message for a user who does not exist would wait, out of every screen's reach, for one registered under his id.
TEST_F(PrivilegesTest, AMessageIsForEverybodyOrForAUserWhoExists) {
    const auto messages = [&] { return m_console.Ask(PVREQ_GET_MESSAGE_COUNT, GKDB_MESSAGEQUERY()).Numbers().at(1); };
    const std::uint32_t before = messages();
    GKDB_CUSTOMMESSAGE message{.targetdate = At(2026, 2, 1)};
    message.userid = "0555";
    EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message).result, GKSERVER_ERROR_NOUSER);
    EXPECT_EQ(messages(), before);

    message.userid = "0003";
    EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message).result, GKSERVER_ERROR_MESSAGEDATEEXIST);
    message.userid = "";
    EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message).result, kOk);
    EXPECT_EQ(messages(), before + 2);
}

}  // namespace
}  // namespace gk::server::console_port
