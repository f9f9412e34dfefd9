#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msg/net_server.h"
#include "msg/net_socket_thread.h"
#include "testkit/base/manual_clock.h"
#include "testkit/base/reserved_port.h"
#include "testkit/peer/message_client.h"

namespace gk::msg {
namespace {

using namespace std::chrono_literals;
using testing::_;
using testing::InvokeWithoutArgs;
using testing::Return;
using testkit::CMessageClient;
using testkit::Eventually;

class CHookedServer : public CNetServer {
public:
    using CNetServer::CNetServer;
    ~CHookedServer() override { Stop(); }

    MOCK_METHOD(bool, OnIsConnectionAccepted, (const std::string&), (override));
    MOCK_METHOD(void, OnConnect, (ConnectionId, const std::string&), (override));
    MOCK_METHOD(void, OnMessage, (ConnectionId, CNetMessage&), (override));
    MOCK_METHOD(void, OnDisconnect, (ConnectionId, NetDisconnectReason), (override));
    MOCK_METHOD(void, OnPing, (ConnectionId, Duration), (override));
};

/// Every `OnDisconnect` that a test does not expect fails it.
class Server : public testing::Test {
protected:
    Server() {
        ON_CALL(m_server, OnIsConnectionAccepted).WillByDefault(Return(true));
        EXPECT_CALL(m_server, OnDisconnect).Times(0);
    }

    void SetUp() override { ASSERT_TRUE(m_server.StartListening(m_port.Number())); }
    void TearDown() override { m_server.Stop(); }

    /// The client lives until the server has stopped.
    CMessageClient& Connect() {
        CMessageClient& client = m_clients.emplace_back(m_port.Number());
        EXPECT_TRUE(client.Sync());
        return client;
    }

    static constexpr std::size_t kMebibyte = 1024 * 1024;

    testkit::CManualClock m_clock;
    testkit::CReservedPort m_port;
    std::deque<CMessageClient> m_clients;
    testing::NiceMock<CHookedServer> m_server{
        m_clock, testkit::DefaultLinkKey(),
        NetLimits{
            .maxFrameSize = 1000, .maxFrameSizeBeforeLogIn = 1000, .maxQueuedBytes = kMebibyte, .sendPatience = 50ms}};
};

TEST_F(Server, ListensOnceAndAgainAfterStopping) {
    EXPECT_FALSE(m_server.StartListening(0));
    CHookedServer rival(m_clock, testkit::DefaultLinkKey());
    EXPECT_FALSE(rival.StartListening(m_port.Number()));
    Connect();

    m_server.Stop();
    EXPECT_EQ(m_server.ListeningPort(), std::nullopt);
    EXPECT_THROW(CMessageClient{m_port.Number()}, std::system_error);
    ASSERT_TRUE(m_server.StartListening(m_port.Number()));
    Connect();
}

TEST_F(Server, ClosesARefusedConnectionWithoutAWord) {
    EXPECT_CALL(m_server, OnIsConnectionAccepted("127.0.0.1")).WillOnce(Return(false));
    EXPECT_CALL(m_server, OnConnect).Times(0);
    CMessageClient client(m_port.Number());
    EXPECT_TRUE(client.WaitUntilClosed());
    EXPECT_EQ(client.Receive(), std::nullopt);
}

TEST_F(Server, HandsOutTheLowestFreeTemporaryId) {
    EXPECT_CALL(m_server, OnConnect(1000, "127.0.0.1")).Times(2);
    EXPECT_CALL(m_server, OnConnect(1001, _));
    Connect();
    Connect();
    m_server.Users().SetUserData(1000, 42);
    EXPECT_TRUE(m_server.Users().ChangeUserId(1000, 7));
    EXPECT_FALSE(m_server.Users().ChangeUserId(1000, 8));
    Connect();

    EXPECT_EQ(m_server.Users().GetUserData(7), 42u);
    EXPECT_EQ(m_server.Users().GetUserData(1000), 0u);
    EXPECT_EQ(m_server.GetUserAddress(7), "127.0.0.1");
    EXPECT_EQ(m_server.GetUserAddress(8), std::nullopt);
}

TEST_F(Server, KeepsThePingsAndPassesTheOtherControlIdsOn) {
    EXPECT_CALL(m_server, OnMessage(1000, testing::Eq(CNetMessage(NETMSG_SERVER_STOP))));
    EXPECT_CALL(m_server, OnMessage(1000, testing::Eq(CNetMessage(NETMSG_SERVER_DROP))));
    EXPECT_CALL(m_server, OnPing(1000, 35ms));
    CMessageClient& client = Connect();
    client.Send(CNetMessage(NETMSG_SERVER_STOP));
    client.Send(CNetMessage(NETMSG_SERVER_DROP));

    m_server.PingAllUsers();
    const CNetMessage ping = client.Receive().value();
    EXPECT_EQ(ping, CNetMessage(NETMSG_SERVER_PING).Add(NetDataType::Long, m_clock.TickCount()));
    m_clock.Advance(35ms);
    client.Send(ping);

    const CNetMessage own = CNetMessage(NETMSG_CLIENT_PING).Add("anything");
    client.Send(own);
    EXPECT_EQ(client.Receive(), own);
}

TEST_F(Server, SendsInItsOwnModes) {
    testing::NiceMock<CHookedServer> other(m_clock, testkit::DefaultLinkKey());
    CMessageClient& early = Connect();
    m_server.SetMode(NET_MODE_ENCRYPTED);
    other.SetMode(NET_MODE_PLAIN);
    CMessageClient& late = Connect();
    CMessageClient& special = Connect();
    EXPECT_TRUE(m_server.SetUserMode(1002, NET_MODE_PACKED));

    EXPECT_TRUE(m_server.SendMessageToAllUsers(CNetMessage(5)));
    EXPECT_EQ(early.PeekMode(), NET_MODE_ENCRYPTED);
    EXPECT_EQ(late.PeekMode(), NET_MODE_ENCRYPTED);
    EXPECT_EQ(special.PeekMode(), NET_MODE_PACKED);
}

// A peer answers a ping while it reads; one that reads nothing is given up after the patience, and one that has gone
// as soon as its end arrives.
TEST_F(Server, TellsWhetherAPeerAnswers) {
    // Before any thread of the server may call it: the drop reaches that thread through the socket, which the thread
    // sanitizer does not see.
    EXPECT_CALL(m_server, OnDisconnect(1000, _));
    EXPECT_FALSE(m_server.IsUserAnswering(1000, 1s));
    CMessageClient& client = Connect();
    std::jthread answering([&] {
        const std::optional<CNetMessage> ping = client.Receive(NETMSG_SERVER_PING);
        if (ping) client.Send(*ping);
    });
    EXPECT_TRUE(m_server.IsUserAnswering(1000, 10s));
    answering.join();

    EXPECT_FALSE(m_server.IsUserAnswering(1000, 100ms));
    client.Drop();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_server.IsUserAnswering(1000, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// While its thread serves the peer, a connection reads no ping answer; the peer has just spoken, so it answers.
TEST_F(Server, APeerWhoseRequestIsBeingServedAnswers) {
    std::promise<void> serving;
    std::promise<void> finish;
    EXPECT_CALL(m_server, OnMessage(1000, _)).WillOnce(InvokeWithoutArgs([&, finished = finish.get_future().share()] {
        serving.set_value();
        finished.wait();
    }));
    CMessageClient& client = Connect();
    client.Send(CNetMessage(1));
    serving.get_future().wait();
    EXPECT_TRUE(m_server.IsUserAnswering(1000, 100ms));
    finish.set_value();
    m_server.Stop();  // Its threads are done with the promises before they go.
}

TEST_F(Server, ReportsEachEndOnceWithItsReason) {
    ON_CALL(m_server, OnMessage).WillByDefault(testing::Throw(std::runtime_error("a hook fails")));
    const std::pair<std::function<void(CMessageClient&)>, NetDisconnectReason> endings[] = {
        {[](CMessageClient& client) {
             client.Send(CNetMessage(NETMSG_CLIENT_CLOSE));
             client.Drop();
         },
         NET_DISCONNECT_BY_CLIENT},
        {[](CMessageClient& client) { client.Drop(); }, NET_DISCONNECT_RECEIVE_FAILED},
        {[](CMessageClient& client) { client.Send(CNetMessage(NETMSG_CLIENT_PING).Add(Bytes(1000))); },
         NET_DISCONNECT_RECEIVE_FAILED},
        {[](CMessageClient& client) { client.Send(CNetMessage(1)); }, NET_DISCONNECT_RECEIVE_FAILED},
        {[this](CMessageClient& client) {
             EXPECT_TRUE(m_server.DisconnectUserWithNotice(1000, DropNotice::Send));
             EXPECT_FALSE(m_server.DisconnectUserWithNotice(1000, DropNotice::Send));
             EXPECT_EQ(client.Receive(), CNetMessage(NETMSG_SERVER_DROP));
             EXPECT_TRUE(client.WaitUntilClosed());
         },
         NET_DISCONNECT_BY_SERVER},
    };
    for (const auto& [end, reason] : endings) {
        EXPECT_CALL(m_server, OnDisconnect(1000, reason)).WillOnce(InvokeWithoutArgs([this] {
            EXPECT_TRUE(m_server.IsUserConnected(1000));
        }));
        end(Connect());
        ASSERT_TRUE(Eventually([&] { return m_server.GetNbUsers() == 0; }));
    }
}

// A peer that the server has not admitted gets little room and little time, and loses both with the connection.
TEST_F(Server, HoldsAPeerToTheFrameLimitOfItsStandingAndToTheFrameDeadline) {
    testing::NiceMock<CHookedServer> server{m_clock, testkit::DefaultLinkKey(),
                                            NetLimits{.maxFrameSize = 1000,
                                                      .maxFrameSizeBeforeLogIn = 100,
                                                      .frameDeadline = 1s,
                                                      .maxQueuedBytes = kMebibyte,
                                                      .sendPatience = 50ms}};
    ON_CALL(server, OnIsConnectionAccepted).WillByDefault(Return(true));
    testkit::CReservedPort port;
    ASSERT_TRUE(server.StartListening(port.Number()));
    std::mutex mutex;
    std::vector<std::size_t> sizes;
    ON_CALL(server, OnMessage).WillByDefault([&](ConnectionId, CNetMessage& message) {
        const std::lock_guard lock(mutex);
        sizes.push_back(message.GetElementSize(0));
    });
    const auto arrived = [&] {
        const std::lock_guard lock(mutex);
        return sizes;
    };
    const auto frame = [](std::size_t size) { return CNetMessage(1).Add(Bytes(size)); };
    // Set before any connection's thread exists, which is what orders it before their hooks.
    EXPECT_CALL(server, OnDisconnect(1000, NET_DISCONNECT_RECEIVE_FAILED)).Times(3);

    CMessageClient newcomer(port.Number());
    newcomer.Send(frame(50));
    ASSERT_TRUE(newcomer.Sync());
    newcomer.Send(frame(200));
    EXPECT_TRUE(newcomer.WaitUntilClosed());
    ASSERT_TRUE(Eventually([&] { return server.GetNbUsers() == 0; }));

    CMessageClient admitted(port.Number());
    ASSERT_TRUE(admitted.Sync());
    EXPECT_TRUE(server.AdmitUser(1000));
    admitted.Send(frame(900));
    ASSERT_TRUE(admitted.Sync());
    EXPECT_THAT(arrived(), testing::ElementsAre(50, 900));

    // A frame that comes slowly but whole in time is taken; one that stops halfway is not waited for.
    Bytes slow;
    SerializeMessage(slow, frame(20), NET_MODE_PACKED, testkit::DefaultLinkKey());
    admitted.SendRaw(ByteSpan(slow).first(10));
    std::this_thread::sleep_for(50ms);
    admitted.SendRaw(ByteSpan(slow).subspan(10));
    ASSERT_TRUE(admitted.Sync());
    EXPECT_THAT(arrived(), testing::ElementsAre(50, 900, 20));
    admitted.SendRaw(ByteSpan(slow).first(10));
    EXPECT_TRUE(admitted.WaitUntilClosed(5s));
    ASSERT_TRUE(Eventually([&] { return server.GetNbUsers() == 0; }));

    // Hanging up ends the connection on its own thread, as the peer's end would.
    CMessageClient hungUp(port.Number());
    ASSERT_TRUE(hungUp.Sync());
    EXPECT_TRUE(server.HangUpUser(1000));
    EXPECT_FALSE(server.HangUpUser(1001));
    EXPECT_TRUE(hungUp.WaitUntilClosed());
    ASSERT_TRUE(Eventually([&] { return server.GetNbUsers() == 0; }));
    server.Stop();
}

TEST_F(Server, ASendToAnAbsentIdOnlyFails) {
    CMessageClient& client = Connect();
    const ConnectionId ids[] = {1234, 1000};
    EXPECT_FALSE(m_server.SendMessageToUser(1234, CNetMessage(1)));
    EXPECT_FALSE(m_server.SendMessageToUserAndWait(1234, CNetMessage(1)));
    EXPECT_FALSE(m_server.SendMessageToSomeUsers(ids, CNetMessage(2)));
    EXPECT_EQ(client.Receive(), CNetMessage(2));
}

TEST_F(Server, AHookThatOutlastsItsConnectionDoesNotReachTheNextHolderOfTheId) {
    std::promise<void> entered, replaced, left;
    EXPECT_CALL(m_server, OnDisconnect(1000, NET_DISCONNECT_BY_SERVER));
    EXPECT_CALL(m_server, OnMessage).WillOnce([&](ConnectionId id, CNetMessage&) {
        entered.set_value();
        replaced.get_future().wait();
        EXPECT_FALSE(m_server.SendMessageToUser(id, CNetMessage(9)));
        EXPECT_FALSE(m_server.DisconnectUserWithNotice(id, DropNotice::Omit));
        left.set_value();
    });
    const std::future<void> hookEntered = entered.get_future();
    const std::future<void> hookLeft = left.get_future();
    Connect().Send(CNetMessage(1));
    hookEntered.wait();
    m_server.DisconnectUserWithNotice(1000, DropNotice::Omit);
    CMessageClient& successor = Connect();
    replaced.set_value();
    hookLeft.wait();

    EXPECT_TRUE(m_server.SendMessageToUser(1000, CNetMessage(2)));
    EXPECT_EQ(successor.Receive(), CNetMessage(2));
    m_server.Stop();
}

TEST_F(Server, StoppingTellsAllButTerminalsAndReportsNobody) {
    CMessageClient& terminal = Connect();
    m_server.Users().ChangeUserId(1000, 255);
    CMessageClient& console = Connect();
    EXPECT_TRUE(m_server.SendMessageToAll(CNetMessage(1)));
    m_server.Stop();

    EXPECT_EQ(console.Receive(), CNetMessage(1));
    EXPECT_EQ(console.Receive(), CNetMessage(NETMSG_SERVER_STOP));
    EXPECT_EQ(console.Receive(), CNetMessage(NETMSG_SERVER_DROP));
    EXPECT_TRUE(console.WaitUntilClosed());
    EXPECT_TRUE(terminal.WaitUntilClosed());
    EXPECT_EQ(terminal.Receive(), std::nullopt);
    EXPECT_EQ(m_server.GetNbUsers(), 0u);
}

TEST_F(Server, PurgesOnlyThoseThatNeverLoggedIn) {
    Connect();
    m_server.Users().ChangeUserId(1000, 7);
    CMessageClient& stale = Connect();
    m_clock.Advance(1ms);
    Connect();
    m_clock.Advance(60s);

    m_server.PurgeStaleConnections(false);
    EXPECT_TRUE(stale.WaitUntilClosed());
    EXPECT_EQ(m_server.GetNbUsers(), 2u);
    m_server.PurgeStaleConnections(true);
    EXPECT_EQ(m_server.GetNbUsers(), 1u);
    EXPECT_TRUE(m_server.IsUserConnected(7));
}

TEST_F(Server, MessagesOfManyThreadsArriveWholeAndInEachThreadsOrder) {
    constexpr std::uint32_t kThreads = 4;
    constexpr std::uint32_t kEach = 200;
    CMessageClient& client = Connect();
    std::vector<std::jthread> senders;
    for (std::uint32_t sender = 0; sender < kThreads; ++sender) {
        senders.emplace_back([this, sender] {
            for (std::uint32_t number = 0; number < kEach; ++number) {
                m_server.SendMessageToUser(1000, CNetMessage(sender).Add(Bytes(1000, sender)).AddNumber(number));
            }
        });
    }
    for (std::uint32_t sender = 0; sender < kThreads; ++sender) {
        for (std::uint32_t number = 0; number < kEach; ++number) {
            ASSERT_EQ(client.Receive(sender), CNetMessage(sender).Add(Bytes(1000, sender)).AddNumber(number));
        }
    }
}

TEST_F(Server, AReaderBesideTheConnectionsThreadTakesWhatItWantsAndLeavesTheRestInOrder) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    {
        const testing::InSequence order;
        EXPECT_CALL(m_server, OnMessage(1000, testing::Eq(CNetMessage(1)))).WillOnce([released] { released.wait(); });
        EXPECT_CALL(m_server, OnMessage(1000, testing::Eq(CNetMessage(2))));
        EXPECT_CALL(m_server, OnMessage(1000, testing::Eq(CNetMessage(4))));
        EXPECT_CALL(m_server, OnDisconnect(1000, NET_DISCONNECT_RECEIVE_FAILED));
    }
    CMessageClient& client = Connect();
    const NetConnection connection = m_server.Users().GetUser(1000).thread;
    for (const std::uint32_t id : {1, 2, 3, 4}) {
        client.Send(CNetMessage(id));
    }
    client.Drop();

    // The connection's thread is held in the first hook, so the rest and the end are read here.
    const CWakeEvent wake;
    std::vector<std::uint32_t> offered;
    for (int pump = 0; connection->IsOpen() && pump < 10; ++pump) {
        connection->PumpBeside(testkit::kPatience, wake, [&](const CNetMessage& message) {
            offered.push_back(message.GetId());
            return message.GetId() == 3;
        });
    }
    EXPECT_FALSE(connection->IsOpen());
    EXPECT_THAT(offered, testing::AnyOf(testing::ElementsAre(2, 3, 4), testing::ElementsAre(1, 2, 3, 4)));
    release.set_value();
    EXPECT_TRUE(Eventually([&] { return !m_server.IsUserConnected(1000); }));
}

TEST_F(Server, AMessageLargerThanTheQueueReachesAPeerThatReadsLate) {
    CMessageClient& client = Connect();
    const CNetMessage large = CNetMessage(1).Add(Bytes(12 * kMebibyte, 0x5A));
    EXPECT_TRUE(m_server.SendMessageToUserAndWait(1000, large)) << "returns when its patience has run out";
    EXPECT_TRUE(client.Receive() == large);
}

TEST_F(Server, DropsAPeerThatStopsReadingAndHoldsNobodyUp) {
    const std::thread::id sender = std::this_thread::get_id();
    EXPECT_CALL(m_server, OnDisconnect(1000, NET_DISCONNECT_SEND_FAILED)).WillOnce(InvokeWithoutArgs([sender] {
        EXPECT_NE(std::this_thread::get_id(), sender);
    }));
    Connect();
    CMessageClient& reading = Connect();

    const CNetMessage event = CNetMessage(1).Add(Bytes(kMebibyte / 4));
    for (bool allTook = true; allTook;) {
        allTook = m_server.SendMessageToAllUsers(event);
        ASSERT_TRUE(reading.Receive() == event);
    }
    EXPECT_TRUE(Eventually([&] { return !m_server.IsUserConnected(1000); }));
    EXPECT_TRUE(reading.Sync());
}

}  // namespace
}  // namespace gk::msg
