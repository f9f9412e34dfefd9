#include "multi_server_site.h"
#include "protocol/login_log_lists.h"

namespace gk::sdk {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Messages = CPacketPeer::Messages;
using MultiServerLink = MultiServerSite;

TEST_F(MultiServerLink, AFirstRunLastsUntilAVerifiedLogIn) {
    EXPECT_EQ(portiva->GetSystemOption(), GKDBSVR_ERR_INVALID_DBHANDLE);
    EXPECT_EQ(portiva->ConnectToSystem(), GKPVAPI_ERROR_USERNOTFOUND);
    EXPECT_EQ(agent.Received(kAgentConnect).at(0).Elements()[0].Value(), 2577U);
    AddUser("0002");
    EXPECT_EQ(portiva->ConnectToSystem(), GKPVAPI_ERROR_ADMINNOTFOUND);

    const auto users = portiva->get_UserInfo();
    users->put_UserID("0001");
    LogIn(0, 0, false);
    EXPECT_EQ(users->RegisterUserInfo(), kOk);
    EXPECT_THAT(agent.Received(kAgentRegisterUser), SizeIs(1));

    LogIn();
    LogIn(kAdminPrivilege, kAllFunctions, false);
    EXPECT_EQ(users->RegisterUserInfo(), GKPVAPI_ERROR_CHECKLOGINFAIL);
}

TEST_F(MultiServerLink, ANewConnectionForgetsTheLogInAndTheFirstRunOfTheOldOne) {
    constexpr std::int32_t kClerk = 5;  // May not store the options outside a first run.
    AddUser("0002");
    ASSERT_EQ(portiva->ConnectToSystem(), GKPVAPI_ERROR_ADMINNOTFOUND);
    LogIn(kClerk);
    ASSERT_EQ(portiva->ConnectToSystem(), GKPVAPI_ERROR_ADMINNOTFOUND);
    EXPECT_EQ(portiva->get_AdminLogin(), 0);
    EXPECT_EQ(portiva->get_nLoginPrivID(), kAdminPrivilege);
    ASSERT_EQ(portiva->GetSystemOption(), kOk);
    EXPECT_EQ(portiva->SetSystemOption(), kOk);

    AddUser("0001", kAdminPrivilege);
    ASSERT_EQ(portiva->ConnectToSystem(), kOk);
    EXPECT_EQ(portiva->SetSystemOption(), GKPVAPI_ERROR_CHECKLOGINFAIL);
    EXPECT_THAT(agent.Received(kAgentSetOptions), SizeIs(1));
}

TEST_F(MultiServerLink, TheAgentsAnswerToAConnectionIsReported) {
    const std::pair<ResultCode, ResultCode> cases[] = {{GKSERVER_ERROR_INVALIDPVVERSION, GKPVAPI_ERROR_AGENTVERSION},
                                                       {kSomeRefusal, kSomeRefusal},
                                                       {GKSERVER_ERROR_ADMINNOTFOUND, GKPVAPI_ERROR_ADMINNOTFOUND}};
    for (const auto& [answer, outcome] : cases) {
        agent.Answer(kAgentConnect, answer);
        EXPECT_EQ(portiva->ConnectToSystem(), outcome);
    }
}

TEST_F(MultiServerLink, EveryChangeOfALinkIsAnEventAndShowsInTheServerList) {
    Start();
    const auto servers = portiva->get_ServerInfo();
    second.HangUpOn(PVREQ_CONNECT_TO_SERVER);
    EXPECT_EQ(portiva->ConnectToServer(2), GKPVAPI_ERROR_CONNECTIONFAIL);
    EXPECT_EQ(portiva->ConnectToServer(3), GKPVAPI_ERROR_SERVERNOTFOUND);
    EXPECT_THAT(events.Take(), ElementsAre("system 2/0 index 0 action 4.1500 result 1"));

    second.Answer(PVREQ_CONNECT_TO_SERVER, GKSERVER_ERROR_INVALIDPVVERSION);
    EXPECT_EQ(portiva->ConnectToServer(kAllServers), kOk);
    EXPECT_THAT(events.Take(),
                ElementsAre("system 1/0 index 0 action 4.1500 result 0", "system 2/0 index 1 action 4.1500 result 2"));
    ASSERT_EQ(servers->GetServerList(0, 10), kOk);
    ASSERT_EQ(servers->get_Count(), 2);
    EXPECT_EQ(servers->Rows()[0].get_Status(), LinkStatus::Ready);
    EXPECT_EQ(servers->Rows()[1].get_Status(), LinkStatus::Refused);
    EXPECT_EQ(servers->Rows()[1].get_Port(), second.Port());
    EXPECT_EQ(portiva->KillServerProcess(2), kOk);

    EXPECT_EQ(servers->DeleteServerInfo(2, true), kOk);
    EXPECT_EQ(servers->get_ServerCount(), 1);
    EXPECT_EQ(servers->GetServerInfo(2), GKPVAPI_ERROR_SERVERNOTFOUND);
    EXPECT_EQ(servers->DisconnectAll(), kOk);
    EXPECT_THAT(events.Take(), ElementsAre("system 1/0 index 0 action 4.1501 result 1"));
    EXPECT_TRUE(testkit::Eventually([&] { return first.Received(msg::NETMSG_CLIENT_CLOSE).size() == 2; }));
}

TEST_F(MultiServerLink, TheExitFlagEndsTheWalkOverTheServers) {
    Start();
    events.then = [&] { portiva->put_ExitFlag(1); };
    EXPECT_EQ(portiva->ConnectToServer(kAllServers), kOk);
    EXPECT_THAT(events.Take(), SizeIs(1));
    EXPECT_THAT(second.Received(PVREQ_CONNECT_TO_SERVER), IsEmpty());
}

TEST_F(MultiServerLink, ABusyNoticeCountsInThreesAndAReplyNeedsItsTag) {
    Start();
    const auto nodes = portiva->get_NodeInfo();
    first.On(PVREQ_FORMAT_NODE, [](const CNetMessage& request) {
        return Messages{CNetMessage(PVMSG_BUSY_NOTICE).AddNumber(5),
                        ReplyTo(PVREQ_FORMAT_NODE, kSomeRefusal).AddNumber(request.Tag() + 1),
                        CPacketPeer::Reply(request, kOk)};
    });
    events.then = [&] { clock.Advance(14s); };
    EXPECT_EQ(nodes->FormatNode(1, 5), kOk);
    EXPECT_THAT(events.Take(), ElementsAre("busy 1 5"));
    events.then = [&] { clock.Advance(15s); };
    EXPECT_EQ(nodes->FormatNode(1, 5), GKPVAPI_ERROR_TIMEOUT);
}

TEST_F(MultiServerLink, PushesAndLossesComeFromTheLoopWithTheirServer) {
    Start();
    first.On(PVREQ_START_REALTIME_EVENT, [](const CNetMessage& request) {
        GKDB_LOGINLOGLISTROWENT access{.serverid = 1, .nodeid = 5, .authresult = 3};
        access.userid = "0002";
        const GKDB_SYSLOGLISTROWENT entry{.logindex = 8,
                                          .source = 5,
                                          .source2 = 1,
                                          .category = SystemCategory::Terminal,
                                          .logaction = SystemAction::TerminalConnected,
                                          .result = 7};
        return Messages{CPacketPeer::Reply(request, kOk),
                        CNetMessage(PVMSG_REALTIME_EVENT).AddNumber(1).AddRecord(access),
                        CNetMessage(PVMSG_REALTIME_EVENT).AddNumber(0).AddRecord(entry), CPacketPeer::HangUp()};
    });
    ASSERT_EQ(portiva->StartRealtimeEvent(1), kOk);
    ASSERT_TRUE(host.RunUntil([&] { return events.lines.size() == 3; }, testkit::kPatience));
    EXPECT_THAT(events.Take(),
                ElementsAre("login 1/5 user 0002 result 3", "system 1/5 index 8 action 2.400 result 7", "lost 1"));

    agent.HangUpOn(kAgentRegisterUser);
    const auto users = portiva->get_UserInfo();
    EXPECT_EQ(users->RegisterUserInfo(), GKPVAPI_ERROR_SENDMSGFAIL);
    EXPECT_THAT(events.lines, IsEmpty());
    events.then = [&] { portiva.reset(); };
    host.RunOnce();
    EXPECT_THAT(events.Take(), ElementsAre("lost -1"));
    EXPECT_EQ(users->RegisterUserInfo(), GKPVAPI_ERROR_INVALIDHANDLE);
}

TEST_F(MultiServerLink, OptionsGoThroughTheAgentToTheReadyServers) {
    Start();
    ASSERT_EQ(portiva->GetSystemOption(), kOk);
    portiva->put_IdentifyTimeout(1);
    EXPECT_EQ(portiva->SetSystemOption(), GKPVAPI_ERROR_INVALIDIDENTIFYTIMEOUT);
    portiva->put_IdentifyTimeout(2);
    portiva->put_UserIDLen(8);
    EXPECT_EQ(portiva->SetSystemOption(), GKPVAPI_ERROR_SERVERSNOTREADY);
    portiva->put_UserIDLen(4);
    agent.Answer(kAgentSetOptions, kSomeRefusal);
    EXPECT_EQ(portiva->SetSystemOption(), kSomeRefusal);
    EXPECT_THAT(first.Received(PVREQ_SET_SYSTEM_OPTION), IsEmpty());

    agent.On(kAgentSetOptions, [&](const CNetMessage& request) {
        const auto options = ReadRecord<GKDB_SYSTEMOPTIONENT>(request.Elements()[0].Buffer()).value();
        return Messages{
            CPacketPeer::Reply(request, db::GKDB_UpdateServerOptionENT(database, &options, nullptr, db::kCommit))};
    });
    portiva->put_EncType(1);
    EXPECT_EQ(portiva->SetSystemOption(), kOk);
    EXPECT_THAT(first.Received(PVREQ_SET_SYSTEM_OPTION), SizeIs(1));
    EXPECT_EQ(first.LastMode(), msg::NET_MODE_PACKED);
    EXPECT_EQ(portiva->StopRealtimeEvent(1), kOk);
    EXPECT_EQ(first.LastMode(), msg::NET_MODE_ENCRYPTED);
}

}  // namespace
}  // namespace gk::sdk
