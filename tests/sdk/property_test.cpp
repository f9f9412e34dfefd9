#include "scripted_server.h"

namespace gk::sdk {
namespace {

using testing::ElementsAre;
using testing::Optional;

using Properties = ScriptedServer;

TEST_F(Properties, ATextIsCutAtACharacterAndNullLeavesItAlone) {
    const auto users = client->get_UserInfo();
    users->put_UserName(std::string(49, 'a') + "é");
    users->put_UserName(nullptr);
    EXPECT_EQ(users->get_UserName(), std::string(49, 'a'));
    users->put_UserName("");
    EXPECT_EQ(users->get_UserName(), "");

    users->put_FIR(std::string(3999, 'f'));
    EXPECT_EQ(users->get_ErrorCode(), kOk);
    users->put_FIR(std::string(4000, 'f'));
    EXPECT_EQ(users->get_ErrorCode(), GKPVAPI_ERROR_INVALIDPARAMETER);
    EXPECT_EQ(users->get_FIR(), "");
}

TEST_F(Properties, AUserKeepsATimezoneCodeOfZeroToSixteen) {
    const auto users = client->get_UserInfo();
    for (const std::int32_t code : {0, 16, 17, -1, std::numeric_limits<std::int32_t>::min()}) {
        users->put_TimezoneCode(code);
    }
    EXPECT_EQ(users->get_TimezoneCode(), 16);
}

TEST_F(Properties, TerminalSettingsKeepToTheirRanges) {
    const auto nodes = client->get_NodeInfo();
    nodes->put_Gain(300);
    nodes->put_TimezoneCode(16);
    nodes->put_TimezoneCode(17);
    nodes->put_TimezoneCode(-1);
    nodes->put_TimeAllowedTo(24);
    for (const auto& [day, allowed] : {std::pair(3, true), {3, true}, {7, true}, {1, true}, {1, false}}) {
        nodes->put_DaysAllowed(day, allowed);
    }
    nodes->put_ShortIDLen(2);
    EXPECT_EQ(nodes->get_Gain(), 44);
    EXPECT_TRUE(nodes->get_DaysAllowed(7));
    EXPECT_EQ(nodes->get_ErrorCode(), kOk);

    EXPECT_EQ(CallByName(*nodes, "TimeAllowedTo", {Variant(25)}, InvokeKind::Put).status, HResult::False);
    EXPECT_EQ(CallByName(*nodes, "DaysAllowed", {8, 1}, InvokeKind::Put).status, HResult::False);
    EXPECT_EQ(nodes->get_ErrorCode(), GKPVAPI_ERROR_INVALIDPARAMETER);

    LogIn();
    Answer(PVREQ_SET_NODE_TERMINAL2, ReplyTo(PVREQ_SET_NODE_TERMINAL2));
    ASSERT_EQ(nodes->UpdateNodeInfo(1, NodeInfoType::Options), kOk);
    EXPECT_EQ(ToHex(peer.Received().back().Elements()[1].Buffer()),
              "00000000000000000000004400180010000000000000000002000000");
}

TEST_F(Properties, TheTimezoneArraysPutSundayLastInBothForms) {
    // Every word of the entry holds its own offset.
    std::array<std::int32_t, 24> words;
    std::ranges::generate(words, [offset = -4]() mutable { return offset += 4; });
    const GKHolidayList holidays{.code = 1, .name = FixedText<20>("Feasts"), .dates = {1225}};
    const CNetMessage reply =
        ReplyTo(PVREQ_GET_TIMEZONE).AddNumber(9).AddNumber(1).AddRecord(words).AddNumber(1).AddRecord(holidays);
    peer.Always(PVREQ_GET_TIMEZONE, CPeerScript().Reply(reply));
    peer.Always(PVREQ_SET_TIMEZONE, CPeerScript().Reply(ReplyTo(PVREQ_SET_TIMEZONE)));
    LogIn();
    ASSERT_EQ(client->GetTimezone(), kOk);
    ASSERT_EQ(client->get_NodeInfo()->GetTimezone2(4), kOk);

    EXPECT_EQ(client->get_TZVer(), 9);
    EXPECT_THAT(client->get_TimeZone(0), Optional(ElementsAre(28, 44, 52, 60, 68, 76, 84, 36)));
    EXPECT_THAT(client->get_TimeZone2(0),
                Optional(ElementsAre(28, 32, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 36, 40)));
    EXPECT_EQ(client->get_TZHolidayCode2(), 24);
    EXPECT_EQ(client->get_Holiday(0).value()[0], 1225);
    EXPECT_EQ(client->get_TZHDHolidayName(), "Feasts");
    EXPECT_FALSE(client->get_TimeZone(16) || client->get_TimeZone2(-1) || client->get_Holiday(16));

    // Storing what was read changes nothing but the code, and a put that does not fit is ignored.
    client->put_TimeZone2(0, *client->get_TimeZone2(0));
    client->put_TimeZone2(0, CPortiva::Hours());
    client->put_TimeZone2(16, CPortiva::Hours2());
    ASSERT_EQ(client->SetTimezone2(), kOk);
    words[0] = 1;
    EXPECT_EQ(ToHex(peer.Received().back().Elements()[2].Buffer()), ToHex(AsBytes(words)));
}

TEST_F(Properties, TheMinuteValuesAreConvertedOneByOneAndKeepTheVersion) {
    client->put_TZMinSet(std::vector<std::int8_t>(3076, 7));
    VariantArray minutes(3072, Variant(30));
    minutes[1] = 45.0;
    EXPECT_EQ(CallByName(*client, "TZMinValue", {Variant(minutes)}, InvokeKind::Put).status, HResult::Ok);
    client->put_TZMinValue(Bytes(3071));

    const std::vector<std::int8_t> table = client->get_TZMinSet();
    EXPECT_THAT(std::span(table).first(7), ElementsAre(7, 7, 7, 7, 30, 45, 30));
    EXPECT_EQ(client->get_TZMinValue().back(), 30);
}

}  // namespace
}  // namespace gk::sdk
