#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msg/net_codec.h"
#include "testkit/peer/message_client.h"

namespace gk::msg {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testkit::DefaultLinkKey;

Bytes Hex(std::string digits) {
    std::erase(digits, ' ');
    return FromHex(digits).value();
}

Bytes Frame(const CNetMessage& message, NetMode mode) {
    Bytes frame;
    SerializeMessage(frame, message, mode, DefaultLinkKey());
    return frame;
}

std::vector<CNetMessage> Decode(CNetDecoder& decoder, ByteSpan bytes, std::size_t step) {
    std::vector<CNetMessage> messages;
    for (; !bytes.empty(); bytes = bytes.subspan(std::min(step, bytes.size()))) {
        decoder.Feed(bytes.first(std::min(step, bytes.size())));
        while (std::optional<CNetMessage> message = decoder.Next()) {
            messages.push_back(*message);
        }
    }
    return messages;
}

std::vector<CNetMessage> Decode(ByteSpan bytes, std::size_t step = 1) {
    CNetDecoder decoder(DefaultLinkKey());
    return Decode(decoder, bytes, step);
}

TEST(Codec, WritesAndReadsTheSameMessageInEveryMode) {
    const CNetMessage message = CNetMessage(513).Add(NetDataType::Flag, 7).Add(Hex("4142")).AddNumber(258);
    const std::string block = "01020000 03000000 0507000000 0b020000004142 0602010000";
    const std::pair<NetMode, std::string> frames[] = {
        {NET_MODE_PLAIN, "00000000" + block},
        {NET_MODE_PACKED, "64000000 19000000" + block},
        {NET_MODE_ENCRYPTED,
         "65000000 24000000 19000000 6fb62d4da09676b2 866ff0d626b4634a b9e697ae0cacbca2 f7ae913ff1a77e22"},
    };

    Bytes stream;
    for (const auto& [mode, digits] : frames) {
        EXPECT_EQ(ToHex(Frame(message, mode)), ToHex(Hex(digits)));
        Append(stream, Hex(digits));
    }
    for (std::size_t step = 1; step <= stream.size(); ++step) {
        EXPECT_THAT(Decode(stream, step), ElementsAre(message, message, message)) << step;
    }
}

TEST(Codec, WritesTextsPingsAndUnknownModes) {
    EXPECT_EQ(Frame(CNetMessage(1).Add("OK").Add(CNetMessageData()), NET_MODE_PLAIN),
              Hex("00000000 01000000 02000000 0a030000004f4b00 0a0100000000"));

    const CNetMessage ping = CNetMessage(NETMSG_SERVER_PING).Add(NetDataType::Long, 1000);
    const std::string block = "fdffffff 01000000 07e8030000";
    EXPECT_EQ(Frame(ping, NET_MODE_ENCRYPTED), Hex("64000000 0d000000" + block));
    EXPECT_EQ(Frame(ping, NetMode{5}), Hex("64000000 0d000000" + block));
    EXPECT_EQ(Frame(ping, NET_MODE_PLAIN), Hex("00000000" + block));
    EXPECT_THAT(Frame(CNetMessage(1), NetMode{5}), IsEmpty());
}

TEST(Codec, DeliversMalformedFramesAndStaysInStep) {
    const std::pair<const char*, CNetMessage> cases[] = {
        {"01000000", CNetMessage()},
        {"64000000 00000000", CNetMessage()},
        {"65000000 00000000", CNetMessage()},
        {"64000000 07000000 09000000 010000", CNetMessage()},
        {"65000000 0d000000 08000000 000000000000000000", CNetMessage()},
        {"65000000 0c000000 09000000 0000000000000000", CNetMessage()},
        {"00000000 09000000 ffffffff", CNetMessage(9)},
        {"64000000 15000000 09000000 02000000 0507000000 0b64000000 010203",
         CNetMessage(9).Add(NetDataType::Flag, 7).Add("")},
        {"64000000 0d000000 09000000 ffffff7f 0601000000", CNetMessage(9).AddNumber(1)},
        {"00000000 09000000 03000000 0a020000004142 0a00000000 0a03000000410042",
         CNetMessage(9).Add("AB").Add("").Add("A")},
        {"00000000 09000000 01000000 c801000000", CNetMessage(9).Add(NetDataType{200}, 1)},
    };
    const CNetMessage next = CNetMessage(2).Add("next");
    for (const auto& [digits, expected] : cases) {
        Bytes stream = Hex(digits);
        Append(stream, Frame(next, NET_MODE_PLAIN));
        EXPECT_THAT(Decode(stream), ElementsAre(expected, next)) << digits;
    }
}

TEST(Codec, FailsAsSoonAsAFrameIsKnownToExceedTheLimit) {
    const std::pair<const char*, bool> cases[] = {
        {"64000000 5c000000", false},
        {"64000000 5d000000", true},
        {"65000000 ffffffff", true},
        {"00000000 01000000 01000000 0b53000000", false},
        {"00000000 01000000 01000000 0b54000000", true},
        {"00000000 01000000 02000000 0affffffff", true},
        {"00000000 01000000 ffffff7f", true},
    };
    for (const auto& [digits, fails] : cases) {
        CNetDecoder decoder(DefaultLinkKey(), 100);
        Bytes stream = Frame(CNetMessage(1), NET_MODE_PLAIN);
        Append(stream, Hex(digits));
        EXPECT_THAT(Decode(decoder, stream, stream.size()), ElementsAre(CNetMessage(1))) << digits;
        EXPECT_EQ(decoder.Failed(), fails) << digits;
    }
}

TEST(Des, AgreesWithKnownAnswers) {
    const std::array<const char*, 3> answers[] = {
        {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
        {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
        {"0000000000000000", "8000000000000000", "95f8a5e5dd31d900"},  // The parity bits do not count.
        {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
    };
    for (const auto& [key, plain, cipher] : answers) {
        auto block = ReadPaddedRecord<std::array<std::uint8_t, kDesBlockSize>>(Hex(plain));
        DesProcessBlock(block, CDesKey::FromHex(key).value(), DesDirection::Encipher);
        EXPECT_EQ(ToHex(block), cipher);
        DesProcessBlock(block, CDesKey::FromHex(key).value(), DesDirection::Decipher);
        EXPECT_EQ(ToHex(block), plain);
    }
    EXPECT_FALSE(CDesKey::FromHex("0123456789abcd"));
    EXPECT_FALSE(CDesKey::FromHex("0123456789abcdeg"));
}

// Sixteen steps, each keyed with its own input, meet every entry of every table.
TEST(Des, PassesTheIteratedSelfTest) {
    auto block = ReadPaddedRecord<std::array<std::uint8_t, kDesBlockSize>>(Hex("9474b8e8c73bca7d"));
    for (int step = 0; step < 16; ++step) {
        DesProcessBlock(block, CDesKey(block), step % 2 == 0 ? DesDirection::Encipher : DesDirection::Decipher);
    }
    EXPECT_EQ(ToHex(block), "1b1a2ddb4c642438");
}

TEST(Des, BuffersOfEveryLengthComeBack) {
    for (std::size_t length = 0; length <= 64; ++length) {
        Bytes plain(length);
        std::iota(plain.begin(), plain.end(), 1);
        const Bytes buffer = DesEncryptBuffer(plain, DefaultLinkKey());
        EXPECT_EQ(buffer.size(), 4 + (length + 7) / 8 * 8);
        EXPECT_EQ(DesDecryptBuffer(buffer, DefaultLinkKey()), plain);
    }
}

}  // namespace
}  // namespace gk::msg
