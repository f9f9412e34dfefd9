#include <cmath>

#include "scripted_server.h"

namespace gk::sdk {
namespace {

using testing::SizeIs;

/// A call of a member of a fresh child, or of the top object when no child is named.
struct Call {
    std::string_view child;
    std::string_view member;
    VariantArray arguments;
    std::vector<std::pair<std::string_view, Variant>> properties;  ///< Put before the call.
};

const Variant kNull;
const Variant kOne = std::int32_t{1};

class Refusal : public ScriptedServer {
protected:
    ResultCode Make(const Call& call) {
        const std::shared_ptr<CObject> child = call.child.empty() ? nullptr : ChildByName(*client, call.child);
        CObject& object = child ? *child : *client;
        for (const auto& [name, value] : call.properties) {
            EXPECT_EQ(CallByName(object, name, VariantArray(1, value), InvokeKind::Put).status, HResult::Ok);
        }
        m_status = CallByName(object, call.member, call.arguments).status;
        return dynamic_cast<CClientObject&>(object).get_ErrorCode();
    }

    void ExpectRefused(const Call& call, ResultCode code) {
        SCOPED_TRACE(call.member);
        const std::size_t before = peer.Received().size();
        EXPECT_EQ(Make(call), code);
        EXPECT_EQ(m_status, HResult::False);
        RoundTrip();
        EXPECT_THAT(peer.Received(), SizeIs(before + 1));
    }

    /// From now on the peer answers every request with `kReached`.
    void AnswerEverything() {
        for (const ConsoleRequest& request : ConsoleRequests()) {
            peer.Always(request.id, CPeerScript().Reply(ReplyTo(request.id, kReached)));
        }
    }

    static constexpr ResultCode kReached = GKSERVER_ERROR_NODEERROR;

private:
    HResult m_status = HResult::Ok;
};

TEST_F(Refusal, AMemberNeedsALoginAndItsOwnBit) {
    const std::pair<Call, std::uint32_t> cases[] = {
        {{"", "ManualBackup", {"/b"}}, 0x1},
        {{"", "SetTZMinuteSet", {kOne}}, 0x8},
        {{"UserInfo", "RegisterUserInfo"}, 0x1},
        {{"UserInfo", "UpdateUserInfo", {"1"}}, 0x2},
        {{"UserInfo", "DeleteUserInfo", {"1"}}, 0x4},
        {{"UserInfo", "GetUserList", {0, 1}}, 0x8},
        {{"UserInfo", "SynchronizeUserInfo", {"1", 1}}, 0x10},
        {{"UserInfo", "DeleteSyncInfo", {"1", 1}}, 0x10},
        {{"UserInfo", "SetUserFPImage", {"1", 0, 1, 1, "/dev/zero"}}, 0x3},
        {{"GroupInfo", "DeleteGroupInfo", {kOne}}, 0x4},
        {{"NodeInfo", "GetNodeInfo", {1, 3}}, 0x8},
        {{"NodeInfo", "UpdateNodeInfo", {1, 4}}, 0x2},
        {{"NodeInfo", "GetTimezone2", {kOne}}, 0x8},
        {{"NodeInfo", "SetTimezone", {kOne}}, 0x2},
        {{"NodeInfo", "DeleteSyncInfo", {1, "1"}}, 0x10},
        {{"NodeInfo", "SetCustomMenu2", {1, 1, Bytes(20), 0}}, 0x2},
        {{"NodeInfo", "ControlGate", {1, 1}}, 0x20},
        {{"LoginEventLog", "GetLoginEventLog", {kOne}}, 0x1},
        {{"SystemEventLog", "GetSystemLogList", {0, 1}}, 0x2},
        {{"PrivInfo", "AddNodeToPrivNode", {4, 1}}, 0x10},
        {{"ApbZoneInfo", "GetApbZoneInfo", {kOne}}, 0x1},
    };
    AnswerEverything();
    for (const auto& [call, bits] : cases) {
        ExpectRefused(call, GKPVAPI_ERROR_CHECKLOGINFAIL);
    }
    for (const auto& [call, bits] : cases) {
        LogIn(5, ~bits);
        ExpectRefused(call, GKPVAPI_ERROR_NOPRIVILEGE);
        LogIn(5, bits);
        EXPECT_EQ(Make(call), kReached) << call.member;
    }
}

TEST_F(Refusal, SomeMembersAreOnlyForTheManager) {
    const Call cases[] = {
        {"", "SetSystemOption"},
        {"", "SetTimezone"},
        {"", "SetTimezone2"},
        {"", "SetTZMinuteSet", {Variant(0)}},
        {"", "UpdateUserPrivilege", {Variant(4)}},
        {"NodeInfo", "SetTimezone2", {Variant(0)}},
        {"PrivInfo", "RegisterPrivInfo"},
        {"PrivInfo", "UpdatePrivInfo"},
        {"PrivInfo", "DeletePrivInfo", {Variant(5)}},
        {"UserInfo", "DeleteUserInfoInPriv", {"0001", 1}},
        {"UserInfo", "RegisterUserInfo", {}, {{"Privilege", kAdminPrivilege}}},
        {"UserInfo", "RegisterUserInfo", {}, {{"Privilege", kPowerUserPrivilege}}},
    };
    for (const std::int32_t privilege : {kPowerUserPrivilege, kPowerUserPrivilege + 1}) {
        LogIn(privilege);
        for (const Call& call : cases) {
            ExpectRefused(call, GKPVAPI_ERROR_NOPRIVILEGE);
        }
    }
    LogIn(kUserPrivilege);
    ExpectRefused({"", "GetUserPrivilege", {Variant(2)}}, GKPVAPI_ERROR_NOPRIVILEGE);
}

TEST_F(Refusal, AFirstRunStandsInForTheLoginOfAFewMembersUntilDisconnect) {
    AnswerEverything();
    Answer(PVREQ_CONNECT_TO_SERVER, ReplyTo(PVREQ_CONNECT_TO_SERVER, GKSERVER_ERROR_ADMINNOTFOUND));
    ASSERT_EQ(client.Connect(peer.Port()), GKSERVER_ERROR_ADMINNOTFOUND);
    const Call allowed[] = {
        {"", "SetSystemOption"}, {"UserInfo", "RegisterUserInfo"}, {"MessageInfo", "RegisterCustomMessage"}};
    for (const Call& call : allowed) {
        EXPECT_EQ(Make(call), kReached) << call.member;
    }
    ExpectRefused({"MessageInfo", "GetMessageList", {0, 1}}, GKPVAPI_ERROR_CHECKLOGINFAIL);

    client->Disconnect();
    Answer(PVREQ_CONNECT_TO_SERVER, ReplyTo(PVREQ_CONNECT_TO_SERVER));
    ASSERT_EQ(client.Connect(peer.Port()), kOk);
    for (const Call& call : allowed) {
        ExpectRefused(call, GKPVAPI_ERROR_CHECKLOGINFAIL);
    }
    EXPECT_EQ(Make({"UserInfo", "UserCount"}), kReached);
    EXPECT_EQ(Make({"UserInfo", "CheckEnrollFP", {"1", "fir", kNull}}), kReached);
}

TEST_F(Refusal, BadArgumentsAreNotSent) {
    const std::string longFir(4000, 'f');
    const Call cases[] = {
        {"", "CheckAdmin", {"0001", "", 2}},
        {"", "CheckAdmin", {"0001", "1234", 7}},
        // Before the log-in the server would end a connection that sent it more.
        {"", "CheckAdmin", {"1234567890123456", "1234", 2}},
        {"", "CheckAdmin", {"0001", longFir, 1}},
        {"", "SetTZMinuteSet", {Variant(0)}},
        {"UserInfo", "GetUserInfo", {"0123456789012345"}},
        {"UserInfo", "GetUserList", {0, 0}},
        {"UserInfo", "GetUserList", {0, 1}, {{"ListType", 6}}},
        {"UserInfo", "GetUserList", {0, 1}, {{"ListType", -1}}},
        {"UserInfo", "RegisterUserInfo", {}, {{"FIR", longFir}}},
        // Its low bits would name another group.
        {"UserInfo", "RegisterUserInfo", {}, {{"GroupID", 65536 + 7}}},
        {"UserInfo", "UpdateUserInfo", {"1"}, {{"GroupID", -1}, {"UserName", "x"}}},
        {"UserInfo", "UpdateUserFPData", {"1", longFir}},
        {"UserInfo", "UpdateUserFPData", {"1", kNull}},
        {"UserInfo", "DeleteUserInfo", {std::string(1, '\0')}},
        {"UserInfo", "UpdateAPBStatus", {"1", 3}},
        {"UserInfo", "UpdateUserTimezoneCode", {0, "1", 1, 0}},
        {"UserInfo", "SetUserFPImage", {"1", 0, -1, -1, "/dev/zero"}},
        {"GroupInfo", "GetGroupList", {0, 1}, {{"ListType", 1}}},
        {"NodeInfo", "GetNodeList", {0, 1}, {{"ListType", 9}}},
        {"NodeInfo", "NodeUserCount", {1, 5, "", 0}},
        {"NodeInfo", "AddUserToNode2", {1, "", 0, 1}},
        {"NodeInfo", "RemoveUserFromNode", {1, kNull}},
        {"NodeInfo", "DisconnectNode", {Variant(-1)}},
        {"NodeInfo", "ControlGate", {1, 4}},
        {"NodeInfo", "ControlGate2", {1, 1, 2}},
        {"NodeInfo", "SetCustomMenu2", {1, 11, Bytes(11 * 20), 0}},
        {"NodeInfo", "SetCustomMenu2", {1, 2, Bytes(39), 0}},
        {"NodeInfo", "SetCustomMenu2", {1, 1, "no array", 0}},
        {"NodeInfo", "GetCustomMenu2", {1, 21, kNull, 0}},
        {"NodeInfo", "GetCustomMenuCnt2", {256, kNull, 0}},
        {"LoginEventLog", "GetLoginLogList", {0, 1}, {{"ListType", 6}}},
        {"LoginEventLog", "GetLoginLogListAfterChecked", {0, 1, 1}, {{"ListType", 3}}},
        {"LoginEventLog", "SaveTextLog", {"", 0}},
        {"SystemEventLog", "GetSystemLogList", {0, 1}, {{"ListType", 1}}},
        {"PrivInfo", "RemoveUserFromPrivUser", {4, ""}},
        {"PrivInfo", "RemoveNodeFromPrivNode", {4, 0}},
        {"ApbZoneInfo", "GetApbZoneList", {0, 1}, {{"ListType", 1}}},
        {"MessageInfo", "GetMessageList", {0, 1}, {{"ListType", 1}}},
        {"MessageInfo", "RegisterCustomMessage", {}, {{"TargetDate", std::nan("")}}},
        {"MessageInfo", "UpdateCustomMessage", {}, {{"TargetDate", -1e300}}},
    };
    LogIn();
    AnswerEverything();
    for (const Call& call : cases) {
        ExpectRefused(call, GKPVAPI_ERROR_INVALIDPARAMETER);
    }
}

TEST_F(Refusal, SomeMistakesHaveACodeOfTheirOwn) {
    const std::pair<Call, ResultCode> cases[] = {
        {{"", "StartGetNodeStatusEx", {0.5, 1}}, GKPVAPI_ERROR_INVALIDPOLL},
        {{"", "StartGetNodeStatusEx", {1.0, 0}}, GKPVAPI_ERROR_INVALIDPOLL},
        {{"UserInfo", "RegisterUserInfo", {}, {{"UserID", "12a"}, {"Password", "x"}}}, GKPVAPI_ERROR_INVALIDUSERID},
        {{"UserInfo", "UpdateUserInfo", {"1"}, {{"Password", "1 2"}}}, GKPVAPI_ERROR_INVALIDPASSWORD},
        // Cut to its field, an id would name another user and a password would be shorter than the one chosen.
        {{"UserInfo", "RegisterUserInfo", {}, {{"UserID", "1234567890123456"}}}, GKPVAPI_ERROR_INVALIDUSERID},
        {{"UserInfo", "UpdateUserInfo", {"1"}, {{"UserID", "1234567890123456"}}}, GKPVAPI_ERROR_INVALIDUSERID},
        {{"UserInfo", "RegisterUserInfo", {}, {{"Password", "1234567890"}}}, GKPVAPI_ERROR_INVALIDPASSWORD},
        {{"UserInfo", "UpdateUserInfo", {"1"}, {{"Password", "1234567890"}, {"Password", kNull}}},
         GKPVAPI_ERROR_INVALIDPASSWORD},
        {{"UserInfo", "RegisterUserInfo", {}, {{"RegistDate", 2.0}, {"ExpireDate", 1.0}}},
         GKPVAPI_ERROR_INVALIDEXPIREDATE},
        // Dates that no calendar holds would be stored as they are.
        {{"UserInfo", "RegisterUserInfo", {}, {{"RegistDate", std::nan("")}}}, GKPVAPI_ERROR_INVALIDEXPIREDATE},
        {{"UserInfo", "UpdateUserInfo", {"1"}, {{"ExpireDate", 1e300}}}, GKPVAPI_ERROR_INVALIDEXPIREDATE},
        {{"NodeInfo", "GetNodeUserList", {1, 1, kNull, 1}}, GKPVAPI_ERROR_INVALIDHANDLE},
        {{"MessageInfo", "RegisterCustomMessage", {}, {{"MessageLine5", "a b"}}}, GKPVAPI_ERROR_INVALIDMESSAGETEXT},
        {{"MessageInfo", "UpdateCustomMessage", {}, {{"MessageLine1", "AT_9:30!"}}}, GKPVAPI_ERROR_INVALIDMESSAGETEXT},
        {{"MessageInfo", "RegisterCustomMessage", {}, {{"UserID", "1234567890123456"}}}, GKPVAPI_ERROR_INVALIDUSERID},
    };
    LogIn();
    AnswerEverything();
    for (const auto& [call, code] : cases) {
        ExpectRefused(call, code);
    }
    EXPECT_EQ(Make({"MessageInfo", "RegisterCustomMessage", {}, {{"MessageLine1", "AT_9:30!"}}}), kReached);
    EXPECT_EQ(Make({"NodeInfo", "RemoveUserFromNode", {1, ""}}), kReached);
    EXPECT_EQ(
        Make({"UserInfo", "RegisterUserInfo", {}, {{"UserID", "1234567890123456"}, {"UserID", "123456789012345"}}}),
        kReached);
    const auto users = client->get_UserInfo();
    users->put_Password("1234567890");
    EXPECT_EQ(users->get_Password(), "123456789");
    users->put_Password("123456789");
    EXPECT_EQ(users->RegisterUserInfo(), kReached);
    users->put_GroupID(70'000);
    users->put_GroupID(65'535);
    EXPECT_EQ(users->RegisterUserInfo(), kReached);
}

TEST_F(Refusal, ATimezoneSetThatWasNeverReadOrFilledIsNotStored) {
    LogIn();
    AnswerEverything();
    EXPECT_EQ(client->SetTimezone(), GKPVAPI_ERROR_INVALIDPARAMETER);
    EXPECT_EQ(client->get_NodeInfo()->SetTimezone2(0), GKPVAPI_ERROR_INVALIDPARAMETER);

    client->put_TimeZone2(15, CPortiva::Hours2());
    EXPECT_EQ(client->SetTimezone2(), GKPVAPI_ERROR_INVALIDPARAMETER) << "it would wipe the holidays";
    client->put_Holiday2(15, CPortiva::Dates());
    client->put_TZMinValue(Bytes(3072));
    EXPECT_EQ(client->SetTimezone2(), kReached);
    EXPECT_EQ(client->SetTZMinuteSet(0), kReached);

    EXPECT_EQ(client->GetTimezone2(), kReached);
    EXPECT_EQ(client->GetTZMinuteSet(0), kReached);
    EXPECT_EQ(client->SetTimezone2(), GKPVAPI_ERROR_INVALIDPARAMETER);
    EXPECT_EQ(client->SetTZMinuteSet(0), GKPVAPI_ERROR_INVALIDPARAMETER);
}

}  // namespace
}  // namespace gk::sdk
