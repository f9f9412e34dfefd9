#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framing/socket/hx_socket_server.h"
#include "platform/tcp.h"
#include "recorder.h"
#include "testkit/base/reserved_port.h"

namespace gk::framing {
namespace {

using enum SocketNotice;
using testing::ElementsAre;
using testkit::kPatience;

/// A client whose peer is a bare socket.
class Connection : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HxSocketInit());
        m_client->SetEventHandler(m_seen.Handler());
        Connect();
    }

    void Connect() {
        ASSERT_TRUE(m_client->Connect("127.0.0.1", LocalPort(m_listener)));
        ASSERT_TRUE(WaitForDescriptor(m_listener.Get(), POLLIN, kPatience));
        m_peer = AcceptTcp(m_listener);
    }

    void PeerSends(std::string_view hex) { ASSERT_TRUE(SendAll(m_peer, FromHex(hex).value(), kPatience)); }

    CDescriptor m_listener = ListenTcp(0);
    CDescriptor m_peer;
    Recorder m_seen;
    std::unique_ptr<CHxSocketClient> m_client = std::make_unique<CHxSocketClient>();
};

TEST_F(Connection, DeliversAPacketOnlyWhenItIsWhole) {
    for (const char* piece : {"03", "0000", "00aa", "bb"}) {
        PeerSends(piece);
        ASSERT_TRUE(WaitForDescriptor(m_client->Descriptor(), POLLIN, kPatience));
        EXPECT_FALSE(m_client->Dispatch());
    }
    PeerSends("cc");
    ASSERT_TRUE(AwaitNotice(*m_client));
    EXPECT_THAT(m_seen.packets, ElementsAre(Bytes{0xAA, 0xBB, 0xCC}));
}

TEST_F(Connection, StaysReadableUntilEverythingIsDeliveredAndEndsOnce) {
    PeerSends("010000000700000000020000000809");
    m_peer.Close();
    while (m_client->IsConnected())
        ASSERT_TRUE(AwaitNotice(*m_client));
    EXPECT_FALSE(m_client->Dispatch());
    EXPECT_THAT(m_seen.notices, ElementsAre(Packet, Packet, Packet, Closed));
    EXPECT_THAT(m_seen.packets, ElementsAre(Bytes{7}, Bytes{}, Bytes{8, 9}));
    EXPECT_EQ(m_client->SendPacket(Bytes{1}), 0U);
}

TEST_F(Connection, BreaksOnACutOrOverlongPacketAndStartsAfreshAfterwards) {
    PeerSends("05000000aabb");
    m_peer.Close();
    ASSERT_TRUE(AwaitNotice(*m_client));

    Connect();
    PeerSends(ToHex(AsBytes(kMaxPacketSize + 1)));
    ASSERT_TRUE(AwaitNotice(*m_client));

    Connect();
    PeerSends("0100000007");
    ASSERT_TRUE(AwaitNotice(*m_client));
    EXPECT_THAT(m_seen.notices, ElementsAre(Broken, Broken, Packet));
    EXPECT_THAT(m_seen.packets, ElementsAre(Bytes{7}));
}

TEST_F(Connection, TakesAPacketOfTheGreatestSize) {
    Bytes packet(kMaxPacketSize);
    for (std::size_t i = 0; i < packet.size(); i += 1021)
        packet[i] = i;
    PeerSends(ToHex(AsBytes(kMaxPacketSize)));
    for (ByteSpan rest = packet; !rest.empty(); m_client->Dispatch())
        rest = rest.subspan(SendSome(m_peer, rest).value());
    ASSERT_TRUE(!m_seen.packets.empty() || AwaitNotice(*m_client));
    EXPECT_TRUE(m_seen.packets == std::vector<Bytes>{packet});
}

TEST_F(Connection, RefusesAnOverlongPacketAndSendsTheNext) {
    EXPECT_EQ(m_client->SendPacket(Bytes(kMaxPacketSize + 1)), 0U);
    EXPECT_EQ(m_client->SendPacket(Bytes{7, 8}), 6U);
    CHxSocketManager peer(std::move(m_peer));
    ASSERT_TRUE(AwaitNotice(peer));
    EXPECT_EQ(ToHex(peer.LastPacket()), "0708");
}

TEST_F(Connection, GivesUpAPeerThatTakesNothing) {
    const Bytes packet(1 << 20);
    ASSERT_TRUE(testkit::Eventually([&] { return m_client->SendPacket(packet, Duration(10)) == 0; }));
    ASSERT_TRUE(AwaitNotice(*m_client));
    EXPECT_THAT(m_seen.notices, ElementsAre(Closed));
}

TEST_F(Connection, TheHandlerMayDispatchAgainAndDestroyIt) {
    std::string order;
    m_client->SetEventHandler([&, name = std::string(40, '.')](SocketNotice, CHxSocketManager& connection) {
        order += ToHex(connection.LastPacket());
        if (order == "01") {
            EXPECT_TRUE(AwaitNotice(connection));
        }
        m_client.reset();
        order += name.back();
    });
    PeerSends("01000000010100000002");
    ASSERT_TRUE(AwaitNotice(*m_client));
    EXPECT_EQ(order, "0102..");
}

TEST_F(Connection, AFailedConnectLeavesItUnconnectedAndSilent) {
    const testkit::CReservedPort unused;
    EXPECT_FALSE(m_client->Connect("127.0.0.1", unused.Number()));
    EXPECT_FALSE(m_client->IsConnected());
    EXPECT_FALSE(m_client->Dispatch());
}

TEST(SocketServer, ServesOneClientWhileAnotherStallsAndForgetsThoseThatLeave) {
    Recorder seen;
    CHxSocketServer server(seen.Handler());
    ASSERT_TRUE(server.Listen(0));
    EXPECT_FALSE(CHxSocketServer({}).Listen(server.Port()));
    const auto serveUntil = [&](std::size_t notices) {
        return testkit::Eventually([&] {
            server.Poll(Duration(1));
            return seen.notices.size() == notices;
        });
    };

    CDescriptor stalled = ConnectTcp("127.0.0.1", server.Port(), kPatience);
    ASSERT_TRUE(SendAll(stalled, Bytes{9, 0, 0, 0, 1}, kPatience));
    CHxSocketClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    client.SendPacket(Bytes{5});
    ASSERT_TRUE(serveUntil(3));
    stalled.Close();
    ASSERT_TRUE(serveUntil(4));
    EXPECT_THAT(seen.notices, ElementsAre(Accepted, Accepted, Packet, Broken));
    EXPECT_THAT(seen.packets, ElementsAre(Bytes{5}));

    ASSERT_EQ(server.Clients().size(), 1U);
    server.Clients()[0]->Disconnect();
    EXPECT_TRUE(server.Clients().empty());
    ASSERT_TRUE(AwaitNotice(client));
    EXPECT_FALSE(client.IsConnected());
}

}  // namespace
}  // namespace gk::framing
