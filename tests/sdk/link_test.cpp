#include <atomic>
#include <semaphore>
#include <thread>

#include "protocol/setting_names.h"
#include "protocol/version.h"
#include "scripted_server.h"
#include "testkit/base/reserved_port.h"

namespace gk::sdk {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::SizeIs;
using testkit::Eventually;

using Link = ScriptedServer;

CNetMessage Count(std::uint32_t count) {
    return ReplyTo(PVREQ_GET_USER_COUNT).AddNumber(count);
}

CNetMessage LiveEvent(LiveEventKind kind, const LiveEventRecord& record = {}) {
    return CNetMessage(PVMSG_REALTIME_EVENT).AddNumber(static_cast<std::uint32_t>(kind)).AddRecord(record);
}

TEST_F(Link, ConnectsWithItsVersionAndTakesLeave) {
    EXPECT_EQ(peer.Received(PVREQ_CONNECT_TO_SERVER).at(0).Elements()[0].Value(), kVersionNumber);
    EXPECT_EQ(client->get_PortNumber(), peer.Port());
    LogIn();

    client->Disconnect();
    ASSERT_TRUE(Eventually([&] { return !peer.Disconnections().empty(); }));
    EXPECT_THAT(peer.Disconnections(), ElementsAre(msg::NET_DISCONNECT_BY_CLIENT));
    EXPECT_EQ(client->get_AdminLogin(), 0);
    EXPECT_EQ(client->get_ServerAddress(), "");
    EXPECT_EQ(client->GetSystemOption(), GKPVAPI_ERROR_SENDMSGFAIL);
    client.RunOnce();
    EXPECT_EQ(client.Events().disconnects, 0);
}

TEST_F(Link, ANewConnectionStartsWithoutALogIn) {
    LogIn();
    ASSERT_EQ(client.Connect(peer.Port()), kOk);
    ASSERT_EQ(client->get_AdminLogin(), 0);
    EXPECT_EQ(client->get_UserInfo()->GetUserList(0, 1), GKPVAPI_ERROR_CHECKLOGINFAIL);

    LogIn();
    const testkit::CReservedPort closed;
    EXPECT_EQ(client.Connect(closed.Number()), GKPVAPI_ERROR_CONNECTIONFAIL);
    EXPECT_EQ(client->get_AdminLogin(), 0);
}

// An operator's rights and a first run belong to the connection that they were had on, as the log-in does.
TEST_F(Link, ANewConnectionForgetsTheRightsAndTheFirstRunOfTheOldOne) {
    constexpr std::int32_t kClerk = 5;  // May not store the options outside a first run.
    LogIn(kClerk);
    peer.Expect(PVREQ_CONNECT_TO_SERVER,
                CPeerScript().Reply(ReplyTo(PVREQ_CONNECT_TO_SERVER, GKSERVER_ERROR_USERNOTFOUND)));
    ASSERT_EQ(client.Connect(peer.Port()), GKSERVER_ERROR_USERNOTFOUND);
    EXPECT_EQ(client->get_nLoginPrivID(), kAdminPrivilege);
    Answer(PVREQ_SET_SYSTEM_OPTION, ReplyTo(PVREQ_SET_SYSTEM_OPTION));
    EXPECT_EQ(client->SetSystemOption(), kOk);

    ASSERT_EQ(client.Connect(peer.Port()), kOk);
    EXPECT_EQ(client->SetSystemOption(), GKPVAPI_ERROR_CHECKLOGINFAIL);
    RoundTrip();
    EXPECT_THAT(peer.Received(PVREQ_SET_SYSTEM_OPTION), SizeIs(1));
}

TEST_F(Link, ReportsAServerThatCannotBeReached) {
    const testkit::CReservedPort closed;
    EXPECT_EQ(client.Connect(closed.Number()), GKPVAPI_ERROR_CONNECTIONFAIL);
    EXPECT_EQ(client->get_ErrorDescription(), "GKPVAPI_ERROR_CONNECTIONFAIL");
    EXPECT_EQ(client->ConnectToServer("127.0.0.1", 0x10000 + peer.Port()), GKPVAPI_ERROR_CONNECTIONFAIL);

    ReplaceFile(CSettings::File(home), "not = [toml");
    EXPECT_EQ(client.Connect(peer.Port()), GKPVAPI_ERROR_CONNECTIONFAIL);
}

TEST_F(Link, SendsAgainAfterHalfTheTimeOutWithTheSameTag) {
    const auto users = client->get_UserInfo();
    peer.Expect(PVREQ_GET_USER_COUNT, After(6s));
    peer.Expect(PVREQ_GET_USER_COUNT, After(5999ms).Reply(Count(7)));
    EXPECT_EQ(users->get_UserCount(), 7);
    const auto sent = peer.Received(PVREQ_GET_USER_COUNT);
    ASSERT_THAT(sent, SizeIs(2));
    EXPECT_EQ(sent[0], sent[1]);

    client->put_NetworkTimeout(5);
    peer.Expect(PVREQ_GET_USER_COUNT, After(2500ms));
    peer.Expect(PVREQ_GET_USER_COUNT, After(2500ms));
    EXPECT_EQ(users->get_UserCount(), 0);
    EXPECT_EQ(users->get_ErrorCode(), GKPVAPI_ERROR_TIMEOUT);
}

TEST_F(Link, WaitsTheWholeTimeOutForARequestThatMustNotRunTwice) {
    LogIn();
    peer.Expect(PVREQ_FORMAT_NODE, After(11999ms).Reply(ReplyTo(PVREQ_FORMAT_NODE)));
    peer.Expect(PVREQ_FORMAT_NODE, After(12s));
    EXPECT_EQ(client->get_NodeInfo()->FormatNode(1), kOk);
    EXPECT_EQ(client->get_NodeInfo()->FormatNode(1), GKPVAPI_ERROR_TIMEOUT);
    RoundTrip();
    EXPECT_THAT(peer.Received(PVREQ_FORMAT_NODE), SizeIs(2));
}

TEST_F(Link, TheAnswerToAResendNeitherOverwritesASuccessNorAnswersTheNextRequest) {
    LogIn();
    const auto groups = client->get_GroupInfo();
    constexpr auto kRequest = PVREQ_REGISTER_GROUP_INFO;
    peer.Expect(kRequest, CPeerScript().Reply(ReplyTo(kRequest)).Reply(ReplyTo(kRequest, GKDBSVR_ERR_DATA_DUPLICATED)));
    Answer(kRequest, ReplyTo(kRequest));

    // The clock stands still, so both are sent within one tick.
    EXPECT_EQ(groups->RegisterGroupInfo(), kOk);
    EXPECT_EQ(groups->RegisterGroupInfo(), kOk);
    EXPECT_LT(peer.Received(kRequest).at(0).Tag(), peer.Received(kRequest).at(1).Tag());
}

TEST_F(Link, DropsRepliesWithAnotherTagOrId) {
    const auto stale = [](const CNetMessage& request) { return Count(1).AddNumber(request.Tag() - 1); };
    peer.Expect(PVREQ_GET_USER_COUNT,
                CPeerScript().PushWith(stale).Reply(ReplyTo(PVREQ_GET_GROUP_COUNT).AddNumber(2)).Reply(Count(3)));
    EXPECT_EQ(client->get_UserInfo()->get_UserCount(), 3);
}

TEST_F(Link, ANoticeRestartsTheWaitWithTheLimitThatItNames) {
    const CNetMessage busy(PVMSG_BUSY_NOTICE);
    const std::pair<CNetMessage, Duration> cases[] = {
        {CNetMessage(busy).AddNumber(30), 30s},
        {CNetMessage(busy).AddNumber(kBusyLongWait), 120s},
        {CNetMessage(busy).AddNumber(kBusyKeepWait), 12s},
        {busy, 12s},
        {CNetMessage(PVMSG_EXPORT_PROGRESS).AddNumber(10).AddNumber(3).AddNumber(8).AddNumber(1), 10s},
    };
    LogIn();
    for (const auto& entry : cases) {
        for (const bool inTime : {true, false}) {
            peer.Expect(PVREQ_MANUAL_BACKUP, After(5s).Push(entry.first));
            client.Events().then = [&] {
                clock.Advance(entry.second - (inTime ? 1ms : 0ms));
                if (inTime) peer.Push(ReplyTo(PVREQ_MANUAL_BACKUP).AddNumber(peer.Received().back().Tag()));
            };
            EXPECT_EQ(client->ManualBackup("/backup"), inTime ? kOk : GKPVAPI_ERROR_TIMEOUT) << entry.first;
        }
    }
    EXPECT_THAT(client.Events().busyNotices, ElementsAre(30, 30, -1, -1, 0, 0, 0, 0));
    EXPECT_THAT(client.Events().progress.at(0), testing::FieldsAre(10, 3, 8, true));
}

TEST_F(Link, ALostLinkFailsTheWaitingCallAtOnceAndIsToldOnceAfterIt) {
    const CPeerScript endings[] = {CPeerScript().Drop(), CPeerScript().Drop(msg::DropNotice::Send),
                                   CPeerScript().Push(CNetMessage(msg::NETMSG_SERVER_STOP))};
    int losses = 0;
    for (const CPeerScript& ending : endings) {
        ASSERT_EQ(client.Connect(peer.Port()), kOk);
        peer.Expect(PVREQ_GET_SYSTEM_OPTION, ending);
        EXPECT_EQ(client->GetSystemOption(), GKPVAPI_ERROR_SENDMSGFAIL);
        EXPECT_EQ(client->GetSystemOption(), GKPVAPI_ERROR_SENDMSGFAIL);
        EXPECT_EQ(client.Events().disconnects, losses);

        client.RunOnce();
        client.RunOnce();
        EXPECT_EQ(client.Events().disconnects, ++losses);
    }
}

TEST_F(Link, AnIdleClientAnswersPingsAndNoticesACrash) {
    peer.PingAllUsers();
    ASSERT_TRUE(client.RunUntil([&] { return peer.PingsAnswered() == 1; }));
    peer.Drop();
    EXPECT_TRUE(client.RunUntil([&] { return client.Events().disconnects == 1; }));
}

TEST_F(Link, TheLossOfAnOldConnectionIsNotToldOnANewOne) {
    peer.Expect(PVREQ_GET_SYSTEM_OPTION, CPeerScript().Drop());
    EXPECT_EQ(client->GetSystemOption(), GKPVAPI_ERROR_SENDMSGFAIL);
    ASSERT_EQ(client.Connect(peer.Port()), kOk);
    client.RunOnce();
    EXPECT_EQ(client.Events().disconnects, 0);
}

TEST_F(Link, EventsThatWereReadTogetherWithAReplyAreDelivered) {
    const LiveEventRecord record{.logindex = 5,
                                 .logtime = testkit::At(2026, 3, 1, 8),
                                 .userid = FixedText<16>("0007"),
                                 .username = FixedText<52>("Ada"),
                                 .nodeid = 3,
                                 .categoryOrAuthType = 2,
                                 .actionOrAuthResult = 80,
                                 .resultOrFunctionKey = 9};
    // The client is held in the notice until everything behind it has been sent, and so reads it all at once.
    std::atomic<bool> sent = false;
    peer.Expect(PVREQ_GET_USER_COUNT, CPeerScript()
                                          .Push(CNetMessage(PVMSG_BUSY_NOTICE))
                                          .Reply(Count(1))
                                          .Push(LiveEvent(static_cast<LiveEventKind>(2), record))
                                          .Push(LiveEvent(LiveEventKind::Login, record))
                                          .Push(LiveEvent(LiveEventKind::System, record))
                                          .Do([&](const CNetMessage&) { sent = true; }));
    client.Events().then = [&] { ASSERT_TRUE(Eventually([&] { return sent.load(); })); };
    EXPECT_EQ(client->get_UserInfo()->get_UserCount(), 1);

    ASSERT_TRUE(client.RunUntil([&] { return !client.Events().system.empty(); }));
    using testing::FieldsAre;
    EXPECT_THAT(client.Events().logins, ElementsAre(FieldsAre(5, record.logtime, 3, "0007", "Ada", 2, 80)));
    EXPECT_THAT(client.Events().system, ElementsAre(FieldsAre(5, record.logtime, "0007", 3, SystemCategory::Terminal,
                                                              SystemAction::DoorWarning, 9)));
}

TEST_F(Link, ASlowSinkMissesNoReplyAndOneThatRunsTheLoopHoldsUpNoEvent) {
    LogIn();
    const CNetMessage event = LiveEvent(LiveEventKind::Login);
    std::atomic<bool> sent = false;
    peer.Expect(PVREQ_FORMAT_NODE, CPeerScript()
                                       .Push(CNetMessage(PVMSG_BUSY_NOTICE))
                                       .Push(event)
                                       .Reply(ReplyTo(PVREQ_FORMAT_NODE))
                                       .Push(event)
                                       .Push(event)
                                       .Do([&](const CNetMessage&) { sent = true; }));
    const auto& logins = client.Events().logins;
    client.Events().then = [&] {
        if (logins.empty()) {
            ASSERT_TRUE(Eventually([&] { return sent.load(); }));
        } else if (logins.size() == 1) {
            clock.Advance(1min);
        } else if (logins.size() == 2) {
            EXPECT_TRUE(client.RunUntil([&] { return logins.size() == 3; }));
        }
    };
    EXPECT_EQ(client->get_NodeInfo()->FormatNode(1), kOk);
    EXPECT_TRUE(client.RunUntil([&] { return logins.size() == 3; }));
}

TEST_F(Link, ASinkCannotStartARequestInsideAWaitAndALossWaitsForTheCall) {
    peer.Expect(PVREQ_GET_SYSTEM_OPTION, CPeerScript().Push(CNetMessage(PVMSG_BUSY_NOTICE)).Drop());
    const auto groups = client->get_GroupInfo();
    client.Events().then = [&] {
        if (client.Events().disconnects > 0) return;
        groups->get_GroupCount();
        // A progress dialog runs the loop from in here.
        ASSERT_TRUE(Eventually([&] { return peer.GetNbUsers() == 0; }));
        client.RunOnce();
        client.RunOnce();
    };
    EXPECT_EQ(client->GetSystemOption(), GKPVAPI_ERROR_SENDMSGFAIL);
    EXPECT_EQ(groups->get_ErrorCode(), GKPVAPI_ERROR_SENDMSGFAIL);
    EXPECT_THAT(peer.Received(PVREQ_GET_GROUP_COUNT), SizeIs(0));
    EXPECT_EQ(client.Events().disconnects, 0);
    EXPECT_TRUE(client.RunUntil([&] { return client.Events().disconnects == 1; }));
}

TEST_F(Link, ASinkMayReleaseTheTopObjectAndItsChildrenBecomeOrphans) {
    LogIn();
    const auto groups = client->get_GroupInfo();
    const GKDB_GROUPLISTROW row{.group = {.groupname = FixedText<51>("Night shift")}};
    peer.Expect(PVREQ_GET_GROUP_LIST, CPeerScript()
                                          .Push(CNetMessage(PVMSG_BUSY_NOTICE))
                                          .Reply(ReplyTo(PVREQ_GET_GROUP_LIST).AddNumber(1).AddRecord(row)));
    client.Events().then = [&] { client.Release(); };
    ASSERT_EQ(groups->GetGroupList(0, 1), kOk);

    client.RunOnce();
    EXPECT_EQ(groups->GetGroupList(0, 1), GKPVAPI_ERROR_INVALIDHANDLE);
    EXPECT_EQ(groups->get_Item(1)->get_GroupName(), "Night shift");
    EXPECT_TRUE(Eventually([&] { return peer.GetNbUsers() == 0; }));
}

TEST_F(Link, AnObjectThatASinkReleasesInsideItsOwnCallLivesUntilTheCallReturns) {
    LogIn();
    const auto busyThen = [](CNetMessage reply) {
        return CPeerScript().Push(CNetMessage(PVMSG_BUSY_NOTICE)).Reply(std::move(reply));
    };
    const GKDB_GROUPLISTROW row{.group = {.groupname = FixedText<51>("Night shift")}};
    peer.Expect(PVREQ_GET_GROUP_LIST, busyThen(ReplyTo(PVREQ_GET_GROUP_LIST).AddNumber(1).AddRecord(row)));
    peer.Expect(PVREQ_GET_SYSTEM_OPTION, busyThen(ReplyTo(PVREQ_GET_SYSTEM_OPTION).AddRecord(GKDB_SERVEROPTION())));

    // The sink drops the only reference to the child whose call is waiting, and then to the top object.
    std::shared_ptr<CGroupInfo> groups = client->get_GroupInfo();
    const std::weak_ptr<CGroupInfo> watchedGroups = groups;
    const std::weak_ptr<CPortiva> watchedTop = client.Watch();
    std::vector<bool> aliveInSink;
    client.Events().then = [&] {
        if (groups) {
            groups.reset();
            aliveInSink.push_back(!watchedGroups.expired());
        } else {
            client.Release();
            aliveInSink.push_back(!watchedTop.expired());
        }
    };
    EXPECT_EQ(groups->GetGroupList(0, 1), kOk);
    EXPECT_TRUE(watchedGroups.expired());
    CPortiva& top = *client;
    EXPECT_EQ(CallByName(top, "GetSystemOption").status, HResult::Ok);
    EXPECT_TRUE(watchedTop.expired());
    EXPECT_THAT(aliveInSink, ElementsAre(true, true));
}

TEST_F(Link, ACallFromAnotherThreadWhileOneWaitsIsRefusedWithoutBeingSent) {
    LogIn();
    std::binary_semaphore refused(0);
    peer.Expect(PVREQ_GET_USER_COUNT,
                CPeerScript()
                    .Do([&](const CNetMessage&) { ASSERT_TRUE(refused.try_acquire_for(testkit::kPatience)); })
                    .Reply(Count(3)));
    const auto users = client->get_UserInfo();
    const auto groups = client->get_GroupInfo();
    std::int32_t count = 0;
    std::jthread waiting([&] { count = users->get_UserCount(); });
    ASSERT_TRUE(Eventually([&] { return peer.Received(PVREQ_GET_USER_COUNT).size() == 1; }));

    EXPECT_EQ(groups->GetGroupList(0, 1), GKPVAPI_ERROR_SENDMSGFAIL);
    EXPECT_EQ(client->Disconnect(), GKPVAPI_ERROR_SENDMSGFAIL);
    refused.release();
    waiting.join();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(users->get_ErrorCode(), kOk);
    RoundTrip();
    EXPECT_THAT(peer.Received(PVREQ_GET_GROUP_LIST), SizeIs(0));
}

// Children may be made on any thread, and making one must never keep out a call that another thread makes meanwhile.
TEST_F(Link, ChildrenAreMadeOnSeveralThreadsWhileAnotherCalls) {
    peer.Always(PVREQ_GET_SYSTEM_OPTION,
                CPeerScript().Reply(ReplyTo(PVREQ_GET_SYSTEM_OPTION).AddRecord(GKDB_SERVEROPTION())));
    constexpr int kCalls = 300;
    std::atomic<int> made = 0;
    int refused = 0;
    {
        std::vector<std::jthread> makers;
        for (int thread = 0; thread < 3; ++thread) {
            makers.emplace_back([&](const std::stop_token& stop) {
                while (!stop.stop_requested())
                    made += client->get_UserInfo() != nullptr;
            });
        }
        ASSERT_TRUE(Eventually([&] { return made > 100; }));
        for (int call = 0; call < kCalls; ++call) {
            refused += client->GetSystemOption() != kOk;
        }
    }
    EXPECT_EQ(refused, 0) << "of " << kCalls << " calls, while " << made << " children were made";
    EXPECT_EQ(client->get_ErrorCode(), kOk);
}

TEST_F(Link, ReadsEveryModeAndStartsEachConnectionUnenciphered) {
    for (const msg::NetMode mode : {msg::NET_MODE_PLAIN, msg::NET_MODE_ENCRYPTED}) {
        peer.SetMode(mode);
        RoundTrip();
    }
    client->put_EncryptType(1);
    EXPECT_EQ(client->get_EncryptType(), 1);
    RoundTrip();
    ASSERT_EQ(client.Connect(peer.Port()), kOk);
    EXPECT_EQ(client->get_EncryptType(), 0);
}

TEST_F(Link, EnciphersWithTheKeyOfItsHome) {
    constexpr std::string_view kKey = "0123456789abcdef";
    CSettings().Set(GK_LINK_KEY, kKey).MergeInto(home);
    testkit::CScriptedPeer other(0, *msg::CDesKey::FromHex(kKey));
    other.Expect(PVREQ_CONNECT_TO_SERVER, CPeerScript().Reply(ReplyTo(PVREQ_CONNECT_TO_SERVER)));
    other.Expect(PVREQ_GET_USER_COUNT, CPeerScript().Reply(Count(4)));
    other.SetMode(msg::NET_MODE_ENCRYPTED);
    ASSERT_EQ(client.Connect(other.Port()), kOk);
    client->put_EncryptType(1);
    EXPECT_EQ(client->get_UserInfo()->get_UserCount(), 4);
}

}  // namespace
}  // namespace gk::sdk
