#include <gtest/gtest.h>
#include <sys/socket.h>

#include "framing/hx_socket_protocol.h"
#include "protocol/setting_names.h"
#include "recorder.h"
#include "testkit/base/temp_home.h"

namespace gk::framing {
namespace {

// The frames were enciphered with `openssl enc -aes-256-cbc`. Their command is 0x01020304.
constexpr const char* kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr std::uint32_t kCommand = 0x01020304;
constexpr const char* kEmptyAesFrame = "010042aa98142f453807bc0348ee23b06313";
constexpr const char* kPayload = "open door 12";
constexpr const char* kFullAesFrame = "01005988d00cb8df97be656548134047a9824ad3d18c6e00a33f4eb5c173ffc4fd5c";
constexpr const char* kAesFrameWithHalfACommand = "0100e95fd44713fe3e249ac5208f76e4f241";

bool Parses(CHxSocketProtocol& parser, std::string_view hex) {
    const Bytes frame = FromHex(hex).value();
    return parser.Parse(frame.data(), frame.size());
}

std::string_view PayloadOf(const CHxSocketProtocol& parser) {
    return BytesAsText({parser.m_pData.get(), parser.m_dwDataSize});
}

/// A server with three clients, in a home that has the key.
class Framing : public testing::Test {
protected:
    void SetUp() override {
        CSettings().Set(GK_FRAMING_KEY, kKey).MergeInto(m_home);
        m_home.MakeCurrent();
        ASSERT_TRUE(m_server.Listen(0));
        for (CHxSocketClient& client : m_clients) {
            ASSERT_TRUE(client.Connect("127.0.0.1", m_server.Port()));
            m_server.Poll(testkit::kPatience);
        }
        m_ends = m_server.Clients();
        ASSERT_EQ(m_ends.size(), m_clients.size());
    }

    std::string NextPacket(std::size_t client = 0) {
        if (!AwaitNotice(m_clients[client])) return "nothing";
        const CHxSocketProtocol reader(&m_clients[client]);
        Bytes packet(reader.GetDataSize());
        reader.GetData(packet.data());
        return ToHex(packet);
    }

    testkit::CTempHome m_home;
    CHxSocketServer m_server{{}};
    std::array<CHxSocketClient, 3> m_clients;
    std::vector<CHxSocketManager*> m_ends;  ///< The server's ends of the clients' connections.
};

TEST_F(Framing, RawPacketsPassUnchangedButNeverWhereACipherWasAskedFor) {
    CHxSocketProtocol sender(m_ends[0]);
    sender.m_dwSendMode = kAesFrame;
    EXPECT_EQ(sender.Send("no", 2), 0U);
    sender.m_dwSendMode = kPlainFrame;
    EXPECT_NE(sender.Send("ab", 2), 0U);
    EXPECT_NE(sender.Send("c", 1, m_ends[1]), 0U);
    EXPECT_EQ(NextPacket(0), "6162");
    EXPECT_EQ(NextPacket(1), "63");
}

TEST_F(Framing, PlainFramesCarryEachKindOfValue) {
    const CHxSocketProtocol sender(m_ends[0]);
    sender.Send(1, 'a');
    EXPECT_EQ(NextPacket(), "00000100000061");
    sender.Send(2, std::uint16_t{0x0102});
    EXPECT_EQ(NextPacket(), "0000020000000201");
    sender.Send(0, 5U);
    EXPECT_EQ(NextPacket(), "00000000000005000000");
    sender.Send(kCommand, "abc");
    EXPECT_EQ(NextPacket(), "00000403020161626300");

    CHxSocketProtocol parser(&m_clients[0]);
    ASSERT_TRUE(parser.Parse());
    EXPECT_EQ(parser.m_dwCommand, kCommand);
    EXPECT_EQ(PayloadOf(parser), std::string_view("abc\0", 4));
}

TEST_F(Framing, AesFramesUseTheConfiguredKey) {
    CHxSocketProtocol protocol(m_ends[0]);
    protocol.m_dwSendMode = kAesFrame;
    protocol.Send(kCommand, kPayload, 12);
    EXPECT_EQ(NextPacket(), kFullAesFrame);
    protocol.Send(kCommand, nullptr, 0);
    EXPECT_EQ(NextPacket(), kEmptyAesFrame);

    ASSERT_TRUE(Parses(protocol, kFullAesFrame));
    EXPECT_EQ(protocol.m_wFlag, kAesFrame);
    EXPECT_EQ(protocol.m_dwCommand, kCommand);
    EXPECT_EQ(PayloadOf(protocol), kPayload);
    ASSERT_TRUE(Parses(protocol, kEmptyAesFrame));
    EXPECT_EQ(protocol.m_dwDataSize, 0U);
    EXPECT_EQ(protocol.m_pData, nullptr);
}

TEST_F(Framing, NothingIsEncipheredWithoutAKey) {
    CHxSocketProtocol protocol(m_ends[0]);
    protocol.m_dwSendMode = kAesFrame;
    protocol.m_Key = {};
    EXPECT_EQ(protocol.Send(kCommand, kPayload), 0U);
}

TEST_F(Framing, ARefusedFrameLeavesTheLastOneInPlace) {
    const std::pair<std::string, FrameHeader> cases[] = {
        {"020004030201", 2},
        {"000001", 2},  // Too short even to set the flag.
        {"0000010203", kPlainFrame},
        {kEmptyAesFrame + std::string("00"), kAesFrame},
        {kAesFrameWithHalfACommand, kAesFrame},
        {std::string(kFullAesFrame, 36), kAesFrame},  // Its last byte is no padding.
    };
    CHxSocketProtocol parser;
    ASSERT_TRUE(Parses(parser, kFullAesFrame));
    for (const auto& [frame, flag] : cases) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(Parses(parser, frame));
        EXPECT_EQ(parser.m_wFlag, flag);
        EXPECT_EQ(parser.m_dwCommand, kCommand);
        EXPECT_EQ(PayloadOf(parser), kPayload);
    }
}

TEST_F(Framing, DoesNothingWithoutAConnection) {
    CHxSocketProtocol protocol;
    EXPECT_EQ(protocol.GetDataSize(), 0U);
    EXPECT_FALSE(protocol.Parse());
    EXPECT_EQ(protocol.Send("ab", 2), 0U);
    EXPECT_EQ(protocol.Send(kCommand, 1), 0U);
    EXPECT_EQ(protocol.SendToUser(nullptr, kCommand, 1), 0U);
}

TEST_F(Framing, SendToUserChoosesByNameAndStopsAtAFailure) {
    m_ends[0]->SetUserData("Gate");
    m_ends[2]->SetUserData("GATE");
    const CHxSocketProtocol sender(&m_server);
    EXPECT_EQ(sender.SendToUser("gat", 1, 'a'), 0U);
    EXPECT_NE(sender.SendToUser("gate", 2, ""), 0U);
    EXPECT_EQ(NextPacket(0), "00000200000000");
    EXPECT_EQ(NextPacket(2), "00000200000000");
    EXPECT_NE(sender.SendToUser(nullptr, 3, 'c'), 0U);
    for (std::size_t client = 0; client < m_clients.size(); ++client)
        EXPECT_EQ(NextPacket(client), "00000300000063");

    shutdown(m_ends[1]->Descriptor(), SHUT_WR);
    EXPECT_EQ(sender.SendToUser(nullptr, 4, 'd'), 0U);
    sender.Send(5, 'e', m_ends[2]);
    EXPECT_EQ(NextPacket(0), "00000400000064");
    EXPECT_EQ(NextPacket(2), "00000500000065");
}

}  // namespace
}  // namespace gk::framing
