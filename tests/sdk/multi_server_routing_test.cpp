#include "multi_server_site.h"
#include "sdk/automation/type_info.h"

namespace gk::sdk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr auto Number = CPacketPeer::Number;

/// User 0002, of group 7, is on terminal 5 of the ready server and on terminal 6 of the one that is down.
class MultiServerRouting : public MultiServerSite {
protected:
    void SetUp() override {
        MultiServerSite::SetUp();
        Start();
        const auto groups = portiva->get_GroupInfo();
        groups->put_GroupID(7);
        groups->put_GroupName("Night shift");
        ASSERT_EQ(groups->RegisterGroupInfo(), kOk);
        AddUser("0002", kUserPrivilege, 7);
        AddUser("0003");
        AddNode(1, 5, {"0002"});
        AddNode(2, 6, {"0002", "0003"});
    }

    /// The ready server lists that many terminals of its own, numbered from 1.
    void ServeTerminals(std::int32_t total) {
        first.On(PVREQ_GET_NODE_LIST, [total](const CNetMessage& request) {
            const auto from = static_cast<std::int32_t>(request.Elements()[1].Value());
            Bytes rows;
            for (std::int32_t node = from + 1; node <= total; ++node) {
                Append(rows, AsBytes(NodeRowENT{.serverid = 1, .nodeid = node}));
            }
            return CPacketPeer::Messages{
                CPacketPeer::Reply(request, kOk, {Number(total - from), msg::CNetMessageData(rows)})};
        });
    }

    /// As "server/terminal status".
    std::vector<std::string> ListTerminals(std::int32_t index, std::int32_t count) {
        EXPECT_EQ(nodes->GetNodeList(index, count), kOk);
        std::vector<std::string> lines;
        for (const CNodeList& row : *nodes) {
            lines.push_back(
                fmt::format("{}/{} {}", row.get_ServerID(), row.get_NodeID(), static_cast<int>(row.get_NodeStatus())));
        }
        return lines;
    }

    std::shared_ptr<CUserInfoENT> users = portiva->get_UserInfo();
    std::shared_ptr<CNodeInfoENT> nodes = portiva->get_NodeInfo();
};

TEST_F(MultiServerRouting, OnlyAChangeThatDoorsNeedGoesBeyondTheAgent) {
    ASSERT_EQ(users->GetUserInfo("0002"), kOk);
    users->put_Department("Sales");
    EXPECT_EQ(users->UpdateUserInfo("0002"), kOk);
    EXPECT_THAT(agent.Received(kAgentUpdateUser), SizeIs(1));
    EXPECT_THAT(first.Received(PVREQ_UPDATE_USER_INFO), IsEmpty());
    EXPECT_THAT(TakeQueue(), IsEmpty());

    users->put_UserName("Grace");
    users->put_RFCardID(4711);
    EXPECT_EQ(users->UpdateUserInfo("0002"), kOk);
    EXPECT_THAT(agent.Received(kAgentUpdateUser), SizeIs(2));
    const auto sent = first.Received(PVREQ_UPDATE_USER_INFO);
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(ReadRecord<GKDB_USERINFO>(sent[0].Elements()[1].Buffer()).value().rfid, 4711);
    EXPECT_EQ(users->get_ResultTotalCount(), 2);
    EXPECT_THAT(TakeQueue(), ElementsAre("2/6 0002"));

    EXPECT_EQ(users->UpdateUserFPData("0003", "print"), kOk);
    EXPECT_THAT(first.Received(PVREQ_UPDATE_USER_FP_DATA), IsEmpty()) << "that server does not hold him";
    EXPECT_THAT(TakeQueue(), ElementsAre("2/6 0003"));
}

TEST_F(MultiServerRouting, AReadyServerThatFailsGetsTheChangeQueuedAndARefusalByTheAgentStopsIt) {
    agent.Answer(kAgentUpdateFingers, kSomeRefusal);
    EXPECT_EQ(users->UpdateUserFPData("0002", "print"), kSomeRefusal);
    EXPECT_THAT(first.Received(PVREQ_UPDATE_USER_FP_DATA), IsEmpty());
    EXPECT_THAT(TakeQueue(), IsEmpty());

    agent.On(kAgentUpdateFingers, nullptr);
    first.Answer(PVREQ_UPDATE_USER_FP_DATA, kSomeRefusal);
    EXPECT_EQ(users->UpdateUserFPData("0002", "print"), kOk);
    EXPECT_THAT(TakeQueue(), ElementsAre("1/5 0002", "2/6 0002"));

    first.HangUpOn(PVREQ_UPDATE_USER_FP_DATA);
    EXPECT_EQ(users->UpdateUserFPData("0002", "print"), kOk);
    EXPECT_THAT(TakeQueue(), ElementsAre("1/5 0002", "2/6 0002"));
}

TEST_F(MultiServerRouting, DeletionsAreQueuedForTheTerminalsThatTheyTakeTheUsersFrom) {
    EXPECT_EQ(portiva->get_GroupInfo()->DeleteGroupInfo(7), GKDBSVR_ERR_USER_EXIST);
    EXPECT_EQ(portiva->get_GroupInfo()->DeleteGroupInfo(7, true), kOk);
    EXPECT_THAT(first.Received(PVREQ_DELETE_GROUP_INFO), SizeIs(1));
    EXPECT_THAT(TakeQueue(), ElementsAre("2/6 0002"));

    agent.On(kAgentDeleteUser, [&](const CNetMessage& request) {
        const ResultCode code = db::GKDB_DeleteUserInfo(database, "0002", db::kForce, nullptr, db::kCommit);
        return CPacketPeer::Messages{CPacketPeer::Reply(request, code)};
    });
    EXPECT_EQ(users->DeleteUserInfo("0002", true), kOk);
    EXPECT_FALSE(users->get_CheckUserExist("0002"));
    EXPECT_THAT(first.Received(PVREQ_DELETE_USER_INFO), SizeIs(1));
    EXPECT_THAT(TakeQueue(), ElementsAre("2/6 0002"));
}

TEST_F(MultiServerRouting, TheDatabaseStandsInForAServerThatIsDown) {
    ASSERT_EQ(nodes->GetNodeInfo(2, 6, NodeInfoType::Basic), kOk);
    EXPECT_EQ(nodes->get_NodeName(), "Door 6");
    EXPECT_EQ(nodes->get_NodeStatus(), NodeStatus::NotConnected);

    EXPECT_EQ(nodes->SetMaster(2, 6, "0003", true), kOk);
    std::int32_t master = 0;
    std::int32_t saved = 0;
    EXPECT_EQ(db::GKDB_GetNodeUserENT(database, 2, 6, "0003", &master, nullptr, &saved, nullptr), kOk);
    EXPECT_TRUE(master && saved);
    EXPECT_THAT(TakeQueue(), ElementsAre("2/6 0003"));

    EXPECT_EQ(nodes->RemoveUserFromNode(2, 0, ""), GKPVAPI_ERROR_INVALIDPARAMETER);
    EXPECT_EQ(nodes->DeleteNodeInfo(2, 6), GKDBSVR_ERR_TERMINALUSER_EXIST);
    EXPECT_EQ(nodes->RemoveUserFromNode(2, 6, ""), kOk);
    EXPECT_THAT(TakeQueue(), ElementsAre("2/6 0002", "2/6 0003"));
    EXPECT_EQ(nodes->DeleteNodeInfo(2, 6), kOk);
    EXPECT_EQ(nodes->get_NodeCount(), 1);
}

TEST_F(MultiServerRouting, WhatOnlyAServerCanDoReportsWhyItWasNotDone) {
    EXPECT_EQ(nodes->AddUserToNode2(2, 6, "0001", false, true), kLinkNotReady);
    EXPECT_EQ(nodes->ControlGate(2, 6, GateCommand{1}), kLinkNotReady);
    EXPECT_EQ(nodes->ControlGate(3, 6, GateCommand{1}), GKPVAPI_ERROR_SERVERNOTFOUND);
    EXPECT_EQ(nodes->ControlGate(kAgent, 6, GateCommand{1}), GKPVAPI_ERROR_SERVERNOTFOUND);
    EXPECT_EQ(nodes->FormatNode(1, 0), GKPVAPI_ERROR_INVALIDPARAMETER);
    EXPECT_EQ(nodes->SetMaster(0, 5, "0002", true), GKPVAPI_ERROR_INVALIDPARAMETER);
    EXPECT_EQ(nodes->GetTimezone(2, 6), GKPVAPI_ERROR_SERVERNOTREADY);
    EXPECT_EQ(nodes->SetNodeCurrentTime(kAllServers, 5, OleDate()), kLinkNotReady);
    EXPECT_THAT(first.Received(PVREQ_SET_NODE_CURRENT_TIME), SizeIs(1));
    EXPECT_EQ(portiva->StartRealtimeEvent(2), GKPVAPI_ERROR_SERVERNOTREADY);

    first.Answer(PVREQ_START_REALTIME_EVENT, kSomeRefusal);
    EXPECT_EQ(portiva->StartRealtimeEvent(kAllServers), kSomeRefusal);
    first.Answer(PVREQ_REMOVE_USER_FROM_NODE, kSomeRefusal);
    EXPECT_EQ(nodes->RemoveUserFromNode(1, 5, "0002"), kSomeRefusal);
    EXPECT_THAT(TakeQueue(), IsEmpty());
}

TEST_F(MultiServerRouting, AScopedOperatorRegistersATerminalIntoHisScopeAndSeesItOnce) {
    LogIn(kPowerUserPrivilege);
    nodes->put_ServerID(1);
    nodes->put_NodeID(9);
    nodes->put_NodeName("Gate");
    nodes->put_Gain(3);
    ASSERT_EQ(nodes->RegisterNodeInfo(), kOk);
    const CNetMessage sent = first.Received(PVREQ_REGISTER_NODE_INFO).at(0);
    ASSERT_EQ(sent.GetElementSize(0), 176U);
    EXPECT_EQ(sent.Elements()[0].Buffer()[168], 3);
    EXPECT_EQ(sent.GetElementSize(1), 8U);
    EXPECT_EQ(sent.GetElementSize(2), 16U);

    const auto privileges = portiva->get_PrivInfo();
    EXPECT_EQ(privileges->AddNodeToPrivNode(kPowerUserPrivilege, 2, 6), kOk);
    EXPECT_EQ(privileges->AddNodeToPrivNode(kPowerUserPrivilege, 2, 6), kOk);
    EXPECT_EQ(privileges->AddNodeToPrivNode(kGuestPrivilege, 2, 6), GKSERVER_ERROR_INVALID_NODEID);
    portiva->Disconnect(kAllServers);
    nodes->put_nPrivID(kPowerUserPrivilege);
    nodes->put_SearchType(NodeSearch::InScopeOf);
    nodes->put_SearchKeyword("4");
    EXPECT_THAT(ListTerminals(0, 10), ElementsAre("1/9 1", "2/6 1"));
    EXPECT_THAT(ListTerminals(1, 10), ElementsAre("2/6 1"));
}

// A scope row for a privilege or a user that does not exist would be inherited by one registered later under that id.
TEST_F(MultiServerRouting, AScopeIsOnlyOfAPrivilegeAndOfUsersThatExist) {
    constexpr std::int32_t kUndefined = 9;
    const auto privileges = portiva->get_PrivInfo();
    EXPECT_EQ(privileges->AddUserToPrivUser(kUndefined, "0003"), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(privileges->AddNodeToPrivNode(kUndefined, 2, 6), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(privileges->AddNodeToPrivNode(kPowerUserPrivilege, 2, 9999), GKSERVER_ERROR_INVALID_NODEID);
    EXPECT_EQ(privileges->AddNodeToPrivNode(kPowerUserPrivilege, 2, -3), GKSERVER_ERROR_INVALID_NODEID);
    EXPECT_EQ(privileges->AddUserToPrivUser(kPowerUserPrivilege, "0555"), GKSERVER_ERROR_NOUSER);
    EXPECT_EQ(privileges->AddUserToPrivUser(kPowerUserPrivilege, "0003"), kOk);

    const auto inScope = [&](std::int32_t privilege, const char* userId) {
        std::int32_t found = -1;
        EXPECT_EQ(db::GKDB_CheckPrivUser(database, privilege, userId, &found, nullptr), kOk);
        return found;
    };
    EXPECT_EQ(inScope(kUndefined, "0003"), 0);
    EXPECT_EQ(inScope(kPowerUserPrivilege, "0555"), 0);
    EXPECT_EQ(inScope(kPowerUserPrivilege, "0003"), 1);
}

TEST_F(MultiServerRouting, AWindowOfTerminalsLiesOverTheListsOfAllServers) {
    AddNode(1, 1);
    AddNode(1, 2);
    AddNode(2, 7);
    ServeTerminals(3);
    EXPECT_THAT(ListTerminals(0, INT32_MAX), ElementsAre("1/1 0", "1/2 0", "1/3 0", "2/6 1", "2/7 1"));
    EXPECT_THAT(ListTerminals(0, 2), ElementsAre("1/1 0", "1/2 0"));
    EXPECT_THAT(ListTerminals(2, 2), ElementsAre("1/3 0", "2/6 1"));
    EXPECT_THAT(ListTerminals(4, 9), ElementsAre("2/7 1"));

    nodes->put_SearchKeywordENT("2");
    EXPECT_THAT(ListTerminals(0, 1), ElementsAre("2/6 1"));
    nodes->put_SearchKeywordENT("3");
    EXPECT_EQ(nodes->GetNodeList(0, 1), GKPVAPI_ERROR_SERVERNOTFOUND);
}

TEST_F(MultiServerRouting, ThePollTellsTerminalsOfDifferentServersApart) {
    const auto serve = [&](std::uint32_t flags) {
        const NodeStateRowENT row{.serverid = 1, .nodeid = 6, .status_ext = flags};
        first.Answer(PVREQ_GET_NODE_LIST, kOk, {Number(1), msg::CNetMessageData(AsBytes(row))});
        clock.Advance(std::chrono::seconds(5));
        host.RunOnce();
        return events.Take();
    };
    ASSERT_EQ(portiva->StartGetNodeStatusEx(5), kOk);
    EXPECT_THAT(serve(0), ElementsAre("system 2/6 index 0 action 2.404 result 1"));
    EXPECT_THAT(serve(0), IsEmpty());
    EXPECT_THAT(serve(2), ElementsAre("system 1/6 index 2 action 2.404 result 0"));
}

TEST_F(MultiServerRouting, TimezonesAreStoredOnlyWhenFilledAndByAnAdministrator) {
    const auto storedName = [&] {
        GKTimezoneTable2 stored;
        EXPECT_EQ(db::GKDB_GetTimezone2(database, &stored, nullptr), kOk);
        return stored.timezones[0].name.String();
    };
    const auto fill = [&](const char* name) {
        portiva->put_TZTimezoneName2(name);
        portiva->put_TimeZone2(0, CTimezoneEditor::Hours2{1});
        portiva->put_Holiday2(0, CTimezoneEditor::Dates{101});
    };
    EXPECT_EQ(portiva->SetTimezone2(kAllServers, 0), GKPVAPI_ERROR_INVALIDPARAMETER);
    fill("Days");
    EXPECT_EQ(portiva->SetTimezone2(2, 0), GKPVAPI_ERROR_SERVERNOTREADY);
    first.Answer(PVREQ_SET_TIMEZONE, kSomeRefusal);
    EXPECT_EQ(portiva->SetTimezone2(kAllServers, 0), kSomeRefusal);
    EXPECT_EQ(storedName(), "Days");
    EXPECT_EQ(first.Received(PVREQ_SET_TIMEZONE).at(0).GetNbElements(), 6);

    first.On(PVREQ_SET_TIMEZONE, nullptr);
    LogIn(kPowerUserPrivilege);
    fill("Always");
    EXPECT_EQ(portiva->SetTimezone2(kAllServers, 0), GKPVAPI_ERROR_NOPRIVILEGE);
    EXPECT_EQ(nodes->SetTimezone2(1, 5), kOk);
    EXPECT_EQ(storedName(), "Days");

    const GKTimezone entry{.code = 1};
    first.Answer(0x3108, kOk, {Number(9), Number(1), msg::CNetMessageData(AsBytes(entry)), Number(0)});
    EXPECT_EQ(portiva->GetTimezone(1, 5), kOk);
    EXPECT_EQ(portiva->get_TZVer(), 9U);
}

TEST_F(MultiServerRouting, TheTwinsNeedTheRightsOfThePlainObjects) {
    LogIn(kPowerUserPrivilege, 0);
    for (const ResultCode code :
         {users->DeleteUserInfo("0002", true), nodes->SetMaster(2, 6, "0002", true),
          nodes->ControlGate(1, 5, GateCommand{1}), nodes->SetNodeCurrentTime(1, 5, OleDate()),
          nodes->EndUpdateFirmware(1), users->DeleteSyncInfo("0002", 6, 2),
          nodes->CaptureFPImage(1, 5, "finger.raw", ImageFormat::Raw),
          portiva->get_SystemEventLog()->GetSystemEventLog(1), portiva->get_PrivInfo()->DeletePrivInfo(4),
          portiva->SetSystemOption(), portiva->GetUserPrivilege(4)}) {
        EXPECT_EQ(code, GKPVAPI_ERROR_NOPRIVILEGE);
    }
    EXPECT_EQ(users->RegisterUserInfo(), GKPVAPI_ERROR_NOREGISTERPRIVILEGE);
    EXPECT_EQ(users->get_UserCount(), 3);

    LogIn(0, 0, false);
    EXPECT_EQ(users->get_UserCount(), 0);
    EXPECT_EQ(users->get_ErrorCode(), GKPVAPI_ERROR_CHECKLOGINFAIL);
}

TEST_F(MultiServerRouting, NoOperatorCanRaiseHimself) {
    AddUser("0009", kAdminPrivilege);
    LogIn(kPowerUserPrivilege);
    users->put_ListType(UserListType::FullRecords);
    ASSERT_EQ(users->GetUserList(2, 2), kOk);
    EXPECT_EQ(users->Rows().at(0).get_Password() + users->Rows().at(0).get_FIR(), "1234print");
    EXPECT_EQ(users->Rows().at(1).get_Password() + users->Rows().at(1).get_FIR(), "");
    ASSERT_EQ(users->GetUserInfo("0009"), kOk);
    ASSERT_EQ(users->GetUserFPData("0009"), kOk);
    EXPECT_EQ(users->get_Password() + users->get_FIR(), "");

    ASSERT_EQ(users->UpdateUserInfo("0009"), kOk);
    const CNetMessage sent = agent.Received(kAgentUpdateUser).at(0);
    EXPECT_EQ(ReadRecord<GKDB_USERINFO>(sent.Elements()[1].Buffer()).value().password.View(), "1234");
    users->put_Password("4321");
    EXPECT_EQ(users->UpdateUserInfo("0009"), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(users->UpdateUserInfo("0002"), GKSERVER_ERROR_USERNOTADMIN) << "it would make him an administrator";
    EXPECT_EQ(users->UpdateUserFPData("0009", "mine"), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(users->DeleteUserInfo("0009"), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_NE(users->RegisterUserInfo(), kOk);
}

// A deletion that the central store took and every server refused would leave the operator on the servers alone.
TEST_F(MultiServerRouting, AnOperatorIsDeletedOnlyByAManagerOrByHimself) {
    AddUser("0008", kPowerUserPrivilege);
    LogIn(kPowerUserPrivilege);
    EXPECT_EQ(users->DeleteUserInfo("0008"), GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_THAT(agent.Received(kAgentDeleteUser), IsEmpty());
    EXPECT_EQ(users->DeleteUserInfo("0003"), kOk);
    EXPECT_THAT(agent.Received(kAgentDeleteUser), SizeIs(1));
}

TEST_F(MultiServerRouting, RowsAndLogsCarryTheirServer) {
    users->put_ListType(UserListType::Links);
    ASSERT_EQ(users->GetUserList(2, INT32_MAX), kOk);
    ASSERT_EQ(users->get_Count(), 1);
    EXPECT_EQ(users->Rows()[0].get_UserID(), "0003");
    EXPECT_EQ(users->Rows()[0].get_NodeID(), 6);
    EXPECT_EQ(users->Rows()[0].GetTypeInfo().name, "IUserListENT");

    for (const ResultCode result : {GKDBSVR_ERR_USER_EXIST, kSomeRefusal}) {
        CallByName(*portiva, "WriteSystemLog", {2, 6, 3, 1005, static_cast<std::int32_t>(result), 0, "Why", "", ""});
    }
    const auto system = portiva->get_SystemEventLog();
    system->put_SearchToDate(testkit::At(2090, 1, 1));
    ASSERT_EQ(system->GetSystemLogList(0, 10), kOk);
    ASSERT_EQ(system->get_Count(), 1);
    EXPECT_EQ(system->Rows()[0].get_Source2(), 2);
    ASSERT_EQ(system->GetSystemEventLog(system->Rows()[0].get_index()), kOk);
    EXPECT_EQ(std::tuple(system->get_Source(), system->get_Source2(), system->get_UserID(), system->get_Detail()),
              std::tuple(6, 2, "0001", "Why"));

    const GKDB_LOGINLOGINFOENT access{
        .logtime = clock.LocalNow(), .serverid = 2, .nodeid = 6, .slogtime = clock.LocalNow()};
    ASSERT_EQ(db::GKDB_WriteLoginEventLogENT(database, &access, nullptr, db::kCommit), kOk);
    const auto accesses = portiva->get_LoginEventLog();
    accesses->put_SearchToDate(testkit::At(2090, 1, 1));
    accesses->put_ListType(LoginLogListType::WithChecked);
    ASSERT_EQ(accesses->GetLoginLogListAfterChecked(0, 10, 1), kOk);
    EXPECT_EQ(accesses->Rows().at(0).get_ServerID(), 2);
    ASSERT_EQ(accesses->GetLoginEventLog(accesses->Rows()[0].get_index()), kOk);
    EXPECT_EQ(accesses->get_Checked(), 1);
}

}  // namespace
}  // namespace gk::sdk
