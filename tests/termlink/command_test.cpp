#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <vector>

#include "tests/termlink/link_fixture.h"

namespace gk::termlink {
namespace {

using Call = std::function<ResultCode()>;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::string_view kId = "0042";

CNetMessage AboutUser(std::uint32_t id) {
    return CNetMessage(id).AddRecord(GKUserID(kId));
}

CNetMessage Numbers(std::uint32_t id, std::initializer_list<std::uint32_t> numbers) {
    CNetMessage message(id);
    for (const std::uint32_t number : numbers) {
        message.AddNumber(number);
    }
    return message;
}

/// A record in which no two neighbouring bytes are alike.
template <class T>
T Patterned() {
    T record;
    std::iota(AsMutableBytes(record).begin(), AsMutableBytes(record).end(), 1);
    return record;
}

class Command : public CLinkTest {
protected:
    void SetUp() override {
        CLinkTest::SetUp();
        m_terminal = &LogInTerminal();
    }

    /// The command has succeeded, and reached the terminal as this request with a tag.
    void ExpectSent(ResultCode result, CNetMessage request) {
        EXPECT_EQ(result, kOk) << request;
        const std::vector<CNetMessage> commands = m_terminal->Commands();
        ASSERT_THAT(commands, SizeIs(1)) << request;
        EXPECT_EQ(commands[0], request.AddNumber(commands[0].Tag()));
        m_terminal->ForgetCommands();
    }

    template <class T>
    void ExpectRoundTrip(ResultCode (*set)(NodeId, const T*), std::uint32_t setId, ResultCode (*get)(NodeId, T*),
                         std::uint32_t getId) {
        const T record = Patterned<T>();
        ExpectSent(set(kNode, &record), CNetMessage(setId).AddRecord(record));
        T back;
        ExpectSent(get(kNode, &back), CNetMessage(getId));
        EXPECT_EQ(back, record);
    }

    /// The result of a command for terminal 1, whose reply holds these elements before the tag.
    ResultCode WithReply(const Call& command, const CNetMessage& elements) {
        CMessageClient& client = m_clients.empty() ? LogInClient(1) : m_clients.front();
        std::future<ResultCode> result = InBackground(command);
        const CNetMessage request = client.Receive().value();
        CNetMessage reply(request.GetId() + 0x10000, {elements.Elements().begin(), elements.Elements().end()});
        client.Send(reply.AddNumber(request.Tag()));
        return result.get();
    }

    CVirtualTerminal* m_terminal = nullptr;
    const GKUserProperty m_user = SampleUser();
    const GKFingerprintBlock m_templates = SampleTemplates();
    const Bytes m_packed = FromHex("020002000000000001020304").value();
};

TEST_F(Command, UsersAreStoredChangedListedAndDeleted) {
    ExpectSent(GKCOM_RegisterUser(kNode, &m_user, nullptr), CNetMessage(0x10000001).AddRecord(m_user).Add(Bytes(8)));
    ExpectSent(GKCOM_UpdateUserFingerprint(kNode, kId, &m_templates), AboutUser(0x10000005).Add(m_packed));
    ExpectSent(GKCOM_UpdateUserPassword(kNode, kId, "123456789"),
               AboutUser(0x10000006).AddRecord(FixedText<10>("123456789")));
    ExpectSent(GKCOM_UpdateUserPrivilege(kNode, kId, 1), AboutUser(0x10000007).AddNumber(1));
    ExpectSent(GKCOM_UpdateUserAuthType(kNode, kId, 133), AboutUser(0x10000008).AddNumber(133));
    ExpectSent(GKCOM_UpdateUserGroup(kNode, kId, 9), AboutUser(0x10000009).AddNumber(9));
    ExpectSent(GKCOM_UpdateUserFRID(kNode, kId, 815), AboutUser(0x1000000A).AddNumber(815));
    ExpectSent(GKCOM_UpdateUserTimezoneCode(kNode, kId, 16), AboutUser(0x1000000F).AddNumber(16));
    ExpectSent(GKCOM_GetUserRFID(kNode, kId, 5), AboutUser(0x10000300).AddNumber(5));
    ExpectSent(GKCOM_Entrymenu_EnrollUser(kNode, kId), AboutUser(0x10000501));

    GKUserProperty expected{m_user.userId, TerminalUserLevel::Master, AuthType::FingerprintOrCard, 9, {}, 16, 0, 815};
    expected.password.AssignUnterminated("123456789");
    testkit::StoredUser read;
    ExpectSent(GKCOM_GetUser(kNode, kId, &read.property, &read.templates), AboutUser(0x10000002));
    EXPECT_EQ(read, (testkit::StoredUser{expected, m_templates}));
    ExpectSent(GKCOM_UpdateUserProperty(kNode, kId, &m_user), AboutUser(0x10000004).AddRecord(m_user));
    ExpectSent(GKCOM_GetUserProperty(kNode, kId, &read.property), AboutUser(0x10000003));
    EXPECT_EQ(read.property, m_user);

    const GKTerminalListQuery query;
    std::uint32_t count = 0;
    GKTerminalUserRow row;
    ExpectSent(GKCOM_GetUserCount(kNode, &query, &count), CNetMessage(0x1000000D).AddRecord(query));
    ExpectSent(GKCOM_GetUserList(kNode, &query, &row, count, nullptr), CNetMessage(0x1000000E).AddRecord(query));
    EXPECT_EQ(row.userId, kId);

    ExpectSent(GKCOM_DeleteUser(kNode, kId), AboutUser(0x1000000B));
    ExpectSent(GKCOM_RegisterCommand(kNode, "name", &m_user, 2, 6),
               CNetMessage(0x10000011).AddRecord(m_user).AddNumber(2).AddNumber(6));
    ExpectSent(GKCOM_DeleteUserAll(kNode, nullptr), CNetMessage(0x1000000C));
    ExpectSent(GKCOM_RegisterUser2(kNode, &m_user, &m_templates),
               CNetMessage(0x10000001).AddRecord(m_user).Add(FromHex("020000000000000001020304").value()));
    EXPECT_EQ(m_terminal->User(kId), (testkit::StoredUser{m_user, m_templates}));

    EXPECT_EQ(GKCOM_GetUserProperty(kNode, "0043", &read.property), GKTERMINAL_ERR_NO_USER);
    EXPECT_EQ(read.property, m_user) << "a refusal writes no output";
}

TEST_F(Command, ACardTerminalGetsUsersWithoutTheirFingerprint) {
    const GKUserProperty mapped = SampleUser(AuthType::Password);
    ExpectSent(GKCOM_RegisterUserEx(kNode, 261, &m_user, &m_templates), CNetMessage(0x10000010).AddRecord(mapped));
    ExpectSent(GKCOM_UpdateUserPropertyEx(kNode, 5, kId, &m_user), AboutUser(0x10000004).AddRecord(mapped));
    ExpectSent(GKCOM_UpdateUserPropertyEx(kNode, 261, kId, &m_user), AboutUser(0x10000004).AddRecord(m_user));
    ExpectSent(GKCOM_UpdateUserAuthTypeEx(kNode, 261, kId, 7), AboutUser(0x10000008).AddNumber(6));
    ExpectSent(GKCOM_UpdateUserAuthTypeEx(kNode, 4, kId, 7), AboutUser(0x10000008).AddNumber(7));
    ExpectSent(GKCOM_FormatTerminal(kNode, nullptr), CNetMessage(0x10000061));
    ExpectSent(GKCOM_RegisterUserEx(kNode, 4, &m_user, &m_templates),
               CNetMessage(0x10000001).AddRecord(SampleUser()).Add(m_packed));
}

TEST_F(Command, SettingsComeBackAsTheyWereSent) {
    ExpectRoundTrip(GKCOM_SetTerminalInitInfo, 0x10000020, GKCOM_GetTerminalInitInfo, 0x10000030);
    ExpectRoundTrip(GKCOM_SetTerminal, 0x10000021, GKCOM_GetTerminal, 0x10000031);
    ExpectRoundTrip(GKCOM_SetSensor, 0x10000022, GKCOM_GetSensor, 0x10000032);
    ExpectRoundTrip(GKCOM_SetTerminal2, 0x10000029, GKCOM_GetTerminal2, 0x10000040);
    ExpectRoundTrip(GKCOM_SetTerminalTZMinute, 0x10000303, GKCOM_GetTerminalTZMinute, 0x10000304);
    ExpectRoundTrip(
        +[](NodeId node, const GKTerminalTime* time) { return GKCOM_SetTerminalTime(node, time, true); }, 0x10000023,
        GKCOM_GetTerminalTime, 0x10000033);

    NodeStatus status{};
    std::uint32_t apb = 0, size = 0;
    ExpectSent(GKCOM_SetTerminalStatus(kNode, NodeStatus::UserCountDiffers), Numbers(0x10000025, {8}));
    ExpectSent(GKCOM_GetTerminalStatus(kNode, &status), CNetMessage(0x10000035));
    ExpectSent(GKCOM_SetTerminalAPBValue(kNode, 3, true), Numbers(0x10000058, {3}));
    ExpectSent(GKCOM_GetTerminalAPBValue(kNode, &apb), CNetMessage(0x10000038));
    EXPECT_EQ(status, NodeStatus::UserCountDiffers);
    EXPECT_EQ(apb, 3u);

    const std::vector<GKCustomMenuItem> menu = {{1, FixedText<16>("1.In")}, {2, FixedText<16>("2.Out")}};
    std::vector<GKCustomMenuItem> read(3, menu[0]);
    ExpectSent(GKCOM_SetTerminal_CustomMenu2(kNode, 2, menu.data(), 1), Numbers(0x10000208, {1, 2}).AddRecords(menu));
    ExpectSent(GKCOM_GetTerminal_CustomMenuSize2(kNode, &size, 1), Numbers(0x10000210, {1}));
    ExpectSent(GKCOM_GetTerminal_CustomMenu2(kNode, 3, read.data(), 1), Numbers(0x10000209, {1}));
    ExpectSent(GKCOM_GetTerminal_CustomMenu2(kNode, 1, &read[1], 1), Numbers(0x10000209, {1}));
    EXPECT_EQ(size, 2u);
    EXPECT_THAT(read, ElementsAre(menu[0], menu[0], GKCustomMenuItem()));
}

TEST_F(Command, EachSingleSettingHasItsOwnId) {
    const std::pair<ResultCode (*)(NodeId, std::uint32_t), std::uint32_t> setters[] = {
        {GKCOM_SetTerminal_Language, 0x41},
        {GKCOM_SetTerminal_UseVoice, 0x42},
        {GKCOM_SetTerminal_UseBeep, 0x43},
        {GKCOM_SetTerminal_DoorOpenTime, 0x44},
        {GKCOM_SetTerminal_DoorOpenWarningTime, 0x45},
        {GKCOM_SetTerminal_EncType, 0x46},
        {GKCOM_SetTerminal_UseLog, 0x47},
        {GKCOM_SetTerminal_UseRF, 0x48},
        {GKCOM_SetTerminal_UseWiegand, 0x49},
        {GKCOM_SetTerminal_TerminalMode, 0x4A},
        {GKCOM_SetTerminal_DaysAllowed, 0x4B},
        {GKCOM_SetTerminal_NetworkTimeout, 0x4D},
        {GKCOM_SetTerminal_TimezoneCode, 0x4E},
        {GKCOM_SetTerminalSensor_Gain, 0x51},
        {GKCOM_SetTerminalSensor_Brightness, 0x52},
        {GKCOM_SetTerminalSensor_Contrast, 0x53},
        {GKCOM_SetTerminalSensor_VerifyLevel, 0x54},
        {GKCOM_SetTerminalSensor_IdentifyLevel, 0x55},
        {GKCOM_SetTerminalSensor_UseLatent, 0x56},
        {GKCOM_SetTerminalSensor_CaptureTime, 0x57},
    };
    for (const auto& [set, id] : setters) {
        ExpectSent(set(kNode, 10), Numbers(0x10000000 + id, {10}));
    }
    ExpectSent(GKCOM_SetTerminal_TimeAllowed(kNode, 23, 24), Numbers(0x1000004C, {23, 24}));
    EXPECT_EQ(ToHex(AsBytes(m_terminal->State().settings.basic)), "0a0a0a0a0a0a0a0a0a000a0a17180a0a");
    EXPECT_EQ(ToHex(AsBytes(m_terminal->State().sensor)), "0a0a0a0a0a0a0a03");
}

TEST_F(Command, TimezonesTravelEntryByEntryAndRenumbered) {
    const auto check = [&]<class Table>(ResultCode (*set)(NodeId, Table*), std::uint32_t setId,
                                        ResultCode (*get)(NodeId, Table*), std::uint32_t getId) {
        Table table = Patterned<Table>();
        const ResultCode result = set(kNode, &table);
        EXPECT_EQ(table.timezones[15].code + table.holidays[0].code, 17u);

        CNetMessage request = Numbers(setId, {table.version, 16});
        std::ranges::for_each(table.timezones, [&](const auto& entry) { request.AddRecord(entry); });
        request.AddNumber(16);
        std::ranges::for_each(table.holidays, [&](const auto& entry) { request.AddRecord(entry); });
        ExpectSent(result, request);

        Table back;
        ExpectSent(get(kNode, &back), CNetMessage(getId));
        table.timezoneCount = table.holidayCount = 16;
        if constexpr (std::is_same_v<Table, GKTimezoneTable>) {
            // The virtual terminal keeps the second form, into which a name goes as text.
            std::ranges::for_each(table.timezones, [](auto& entry) { entry.name = entry.name.View(); });
            std::ranges::for_each(table.holidays, [](auto& entry) { entry.name = entry.name.View(); });
        }
        EXPECT_EQ(back, table);
    };
    check(GKCOM_SetTerminalTimezone, 0x10000027, GKCOM_GetTerminalTimezone, 0x10000037);
    check(GKCOM_SetTerminalTimezone2, 0x10000028, GKCOM_GetTerminalTimezone2, 0x10000039);
}

TEST_F(Command, ALogoIsTurnedOverOnTheWayAndNeverInTheCallersFile) {
    const auto logo = Patterned<GKTerminalLogo>();
    m_terminal->Edit([&](testkit::TerminalState& state) { state.logo = logo; });
    GKLogoBitmap bitmap;
    ExpectSent(GKCOM_GetLogo(kNode, &bitmap), CNetMessage(0x10000034));
    EXPECT_EQ(ToHex(AsBytes(bitmap).first(62)),
              "424dbe010000000000003e000000"
              "28000000500000002000000001000100000000000000000000000000000000000000000000000000"
              "00000000ffffff00");
    EXPECT_EQ(ToHex(bitmap.rows.back()), "0102030405060708090a0000");

    ExpectSent(GKCOM_SetLogo(kNode, &bitmap), CNetMessage(0x10000024).Add(logo));
    ExpectSent(GKCOM_SetLogo(kNode, &bitmap), CNetMessage(0x10000024).Add(logo));
    for (const std::size_t offset : {0, 14, 18, 22, 28, 30}) {
        GKLogoBitmap spoilt = bitmap;
        ++AsMutableBytes(spoilt)[offset];
        EXPECT_EQ(GKCOM_SetLogo(kNode, &spoilt), GKCOMSVR_ERR_CONVERTLOGO_BMPTOLCD) << offset;
    }
}

TEST_F(Command, TheDeviceGivesItsLogVersionAndImages) {
    ExpectSent(GKCOM_ControlGate(kNode, 3), Numbers(0x10000066, {3}));
    ExpectSent(GKCOM_ControlGate2(kNode, 2, 1), Numbers(0x1000006A, {2, 1}));

    m_terminal->RecordEvent({});
    const GKTerminalEvent second = m_terminal->RecordEvent({.type = TerminalEventType::Door});
    std::uint32_t version = 0, logged = 0, fetched = 0;
    std::array<GKTerminalEvent, 5> events;
    ExpectSent(GKCOM_GetFirmwareVer(kNode, &version), CNetMessage(0x10000062));
    ExpectSent(GKCOM_GetTerminalLogCount(kNode, &logged), CNetMessage(0x10000068));
    ExpectSent(GKCOM_GetTerminalLog(kNode, 1, 5, &fetched, events.data()), Numbers(0x10000069, {1, 5}));
    EXPECT_THAT((std::array{version, logged, fetched}), ElementsAre(2576, 2, 1));
    EXPECT_EQ(events[0], second);

    m_terminal->Edit([](testkit::TerminalState& state) { state.sensorImage = {7, 8}; });
    auto image = Patterned<GKTerminalImage>();
    ExpectSent(GKCOM_DisplayImage(kNode, &image, 1), CNetMessage(0x10000200));
    ExpectSent(GKCOM_DisplayImage(kNode, &image, 0), CNetMessage(0x10000201));
    EXPECT_EQ(ToHex(AsBytes(image).first(8)), "e01a010007080000");
    ExpectSent(GKCOM_GetImage(kNode, &image), CNetMessage(0x10000036));
    EXPECT_EQ(image.length, 2u);
}

TEST_F(Command, DebugImagesGoInPaddedBlocksAndTheFirstFailureCounts) {
    const std::vector<GKTerminalImage> images(3, Patterned<GKTerminalImage>());
    ExpectSent(GKCOM_DebugImgSendStart(kNode, 4), Numbers(0x10000101, {4}));
    ExpectSent(GKCOM_DebugImgSendEnd(kNode), CNetMessage(0x10000103));
    EXPECT_EQ(GKCOM_DebugImgSend(kNode, 1, images.data()), kOk);
    Bytes region(images[0].pixels.begin(), images[0].pixels.end());
    region.resize(18 * 4096);
    EXPECT_EQ(m_terminal->State().debugImages, region);

    m_terminal->ForgetCommands();
    m_terminal->Refuse(TerminalCommand::DebugImageBlock, GKTERMINAL_ERR_MALLOC, 1);
    EXPECT_EQ(GKCOM_DebugImgSend(kNode, 2, images.data()), GKTERMINAL_ERR_MALLOC);
    const std::vector<CNetMessage> blocks = m_terminal->Commands();
    ASSERT_THAT(blocks, SizeIs(54));
    EXPECT_EQ(blocks[36], Numbers(0x10000102, {36}).Add(ByteSpan(region).first(4096)).AddNumber(blocks[36].Tag()));
}

TEST_F(Command, FirmwareIsInstalledOnlyAfterAFlawlessDownload) {
    const auto download = [&](bool extended, ResultCode expected) {
        m_terminal->ForgetCommands();
        EXPECT_EQ(GKCOM_UpdateFirmwareEx(kNode, m_packed.data(), m_packed.size(), 8, nullptr, extended), expected);
        std::vector<std::uint32_t> ids;
        for (const CNetMessage& command : m_terminal->Commands()) {
            ids.push_back(command.GetId() - 0x10000000);
        }
        return ids;
    };
    EXPECT_THAT(download(false, kOk), ElementsAre(0x63, 0x64, 0x64, 0x65));
    EXPECT_THAT(download(true, kOk), ElementsAre(0x63, 0x64, 0x64, 0x104));
    m_terminal->Refuse(TerminalCommand::FirmwareChunk, GKTERMINAL_ERR_FLASH_WRITE, 1);
    EXPECT_THAT(download(true, GKTERMINAL_ERR_FLASH_WRITE), ElementsAre(0x63, 0x64));
    m_terminal->Refuse(TerminalCommand::BeginFirmware, GKTERMINAL_ERR_FW_SIZE);
    EXPECT_THAT(download(true, GKTERMINAL_ERR_FW_SIZE), ElementsAre(0x63));
}

TEST_F(Command, BadArgumentsAreRefusedBeforeAnythingIsSent) {
    const GKUserProperty nameless{.authType = AuthType::Card};
    const GKUserProperty fingerOnly = SampleUser(AuthType::Fingerprint);
    const GKUserProperty withCard = SampleUser(AuthType::FingerprintAndCard);
    const GKUserProperty unknownType = SampleUser(AuthType{132});
    const GKFingerprintBlock unequal = testkit::MakeTemplates({Bytes(2), Bytes(3)});
    std::array<GKCustomMenuItem, 11> items;
    const ResultCode results[] = {
        GKCOM_ControlGate(0, 1),
        GKCOM_ControlGate(256, 1),
        GKCOM_DeleteUser(-1, kId),
        GKCOM_DeleteUser(kNode, ""),
        GKCOM_DeleteUser(kNode, "0123456789012345"),
        GKCOM_DeleteUser(kNode, std::string_view("12\0003", 4)),
        GKCOM_UpdateUserPassword(kNode, kId, "0123456789"),
        GKCOM_UpdateUserAuthType(kNode, kId, 257),
        GKCOM_UpdateUserAuthTypeEx(kNode, 5, kId, 1),
        GKCOM_UpdateUserAuthTypeEx(kNode, 5, kId, 258),
        GKCOM_UpdateUserFingerprint(kNode, kId, nullptr),
        GKCOM_UpdateUserPropertyEx(kNode, 5, kId, &fingerOnly),
        GKCOM_RegisterUser(kNode, nullptr, nullptr),
        GKCOM_RegisterUser(kNode, &nameless, nullptr),
        GKCOM_RegisterUser(kNode, &unknownType, nullptr),
        GKCOM_RegisterUser2(kNode, &m_user, &unequal),
        GKCOM_RegisterUserEx(kNode, 5, &fingerOnly, nullptr),
        GKCOM_RegisterUserEx(kNode, 5, &nameless, nullptr),
        GKCOM_RegisterCommand(kNode, "", &m_user, 1, 0),
        GKCOM_RegisterCommand(kNode, "name", &withCard, 1, 0),
        GKCOM_RegisterCommand(kNode, "name", &m_user, 3, 0),
        GKCOM_GetSensor(kNode, nullptr),
        GKCOM_SetTerminal_TimeAllowed(kNode, 25, 0),
        GKCOM_SetTerminal_TimeAllowed(kNode, 0, 25),
        GKCOM_SetTerminalSensor_VerifyLevel(kNode, 11),
        GKCOM_SetTerminalSensor_IdentifyLevel(kNode, 11),
        GKCOM_SetTerminal_CustomMenu2(kNode, 11, items.data(), 0),
        GKCOM_SetTerminal_CustomMenu2(kNode, 1, items.data(), 2),
        GKCOM_GetTerminal_CustomMenu2(kNode, 0, items.data(), 0),
        GKCOM_GetTerminal_CustomMenu2(kNode, 1, items.data(), 2),
        GKCOM_UpdateFirmware(kNode, m_packed.data(), m_packed.size(), 0, nullptr),
    };
    EXPECT_THAT(results, testing::Each(GKCOMSVR_ERR_INVALID_PARAM));
    EXPECT_EQ(GKCOM_DeleteUser(0, kId), GKCOMSVR_ERR_CONNECTION_FAIL);
    EXPECT_TRUE(m_terminal->Sync());
    EXPECT_THAT(m_terminal->Commands(), IsEmpty());
}

TEST_F(Command, NoReplyOverrunsAnOutput) {
    const GKTerminalListQuery query;
    std::vector<GKTerminalUserRow> rows(2);
    std::uint32_t count = 0;
    GKTerminalEvent event;
    GKSensorSettings sensor;
    GKLogoBitmap logo;
    GKTerminalImage image;
    GKTimezoneTable timezones;
    testkit::StoredUser user;
    const Call list = [&] { return GKCOM_GetUserList(1, &query, rows.data(), 2, &count); };
    const Call getTimezones = [&] { return GKCOM_GetTerminalTimezone(1, &timezones); };
    const std::pair<Call, CNetMessage> cases[] = {
        {list, Numbers(0, {kOk, 2}).Add(Bytes(60))},
        {list, Numbers(0, {kOk, 3}).Add(Bytes(40))},
        {getTimezones, Numbers(0, {kOk, 1, 17})},
        {getTimezones, Numbers(0, {kOk, 1, 0, 0xFFFFFFFF})},
        {[&] { return GKCOM_GetTerminalLog(1, 0, 1, &count, &event); }, Numbers(0, {kOk, 1}).Add(Bytes(64))},
        {[&] { return GKCOM_GetSensor(1, &sensor); }, Numbers(0, {kOk}).Add(Bytes(9))},
        {[&] { return GKCOM_GetLogo(1, &logo); }, Numbers(0, {kOk}).Add(Bytes(321))},
        {[&] { return GKCOM_GetImage(1, &image); }, Numbers(0, {kOk}).Add(Bytes(72'417))},
        {[&] { return GKCOM_GetUser(1, kId, &user.property, &user.templates); },
         Numbers(0, {kOk}).AddRecord(m_user).Add(Bytes(8, 0xFF))},
    };
    for (const auto& [command, reply] : cases) {
        EXPECT_EQ(WithReply(command, reply), GKCOMSVR_ERR_PARAM_OVERFLOW) << reply;
    }

    EXPECT_EQ(WithReply(list, Numbers(0, {kOk, 2}).Add(Bytes(20))), kOk);
    EXPECT_EQ(count, 1u) << "only rows that arrived are counted";
    EXPECT_EQ(WithReply([&] { return GKCOM_GetFirmwareVer(1, &count); }, Numbers(0, {kOk})), kOk);
    EXPECT_EQ(count, 0u) << "the tag is no datum";
    EXPECT_NE(WithReply([] { return GKCOM_DeleteUser(1, kId); }, CNetMessage()), kOk) << "no result is no success";
}

}  // namespace
}  // namespace gk::termlink
