#include <numeric>
#include <vector>

#include "tests/termlink/link_fixture.h"

namespace gk::termlink {
namespace {

using msg::NetDataType;
using testing::DoAll;
using testing::Field;
using testing::IsNull;
using testing::NotNull;
using testing::Pointee;
using testing::SaveArgPointee;
using testing::SetArgPointee;

using Request = CLinkTest;

constexpr ResultCode kRefusal = GKCOMSVR_ERR_USER_NOT_EXIST;
constexpr GKUserID kUserId("0042");

CNetMessage AboutUser(std::uint32_t id) {
    return CNetMessage(id).AddRecord(kUserId);
}

CNetMessage Enrolment(std::uint32_t id, const char* packedTemplates) {
    return CNetMessage(id).AddRecord(SampleUser()).Add(FromHex(packedTemplates).value());
}

CNetMessage Result(std::uint32_t id, ResultCode result = kOk) {
    return CNetMessage(id).AddNumber(result);
}

struct Conversation {
    CNetMessage request;
    CNetMessage answer;
};

void ExpectAnswers(CMessageClient& client, const std::vector<Conversation>& conversations) {
    for (const auto& [request, answer] : conversations) {
        EXPECT_EQ(client.Call(request, answer.GetId()), answer) << request;
    }
}

/// Every request that has an answer, with the answer of a host that has no objection and fills its outputs.
std::vector<Conversation> Conversations() {
    const char* perTemplate = "020002000000000001020304";
    const Bytes image(sizeof(GKRawFingerprintImage));
    return {
        {CNetMessage(0x10010072).AddRecord(GKTerminalEvent{.index = 9, .type = TerminalEventType::Alarm}),
         Result(0x10000072).AddNumber(3)},
        {AboutUser(0x10010081), Result(0x10000081).AddNumber(11)},
        {Enrolment(0x10010082, perTemplate), Result(0x10000082)},
        {AboutUser(0x10010083), Result(0x10000083).AddRecord(SampleUser())},
        {CNetMessage(0x10010084), Result(0x10000084)},
        {AboutUser(0x10010085), Result(0x10000085).AddNumber(12)},
        {Enrolment(0x10010086, "020000000000000001020304"), Result(0x10000086)},
        {AboutUser(0x10010088), Result(0x10000088).AddRecord(SampleUser(AuthType::Card))},
        {CNetMessage(0x10010089).AddRecord(SampleUser()), Result(0x10000089)},
        {CNetMessage(0x10010091).AddNumber(0).AddRecord(SampleUser()).Add(FromHex(perTemplate).value()).Add(image),
         Result(0x10000091)},
        {CNetMessage(0x10010091).AddNumber(62), Result(0x10000091)},
        {CNetMessage(0x10010092).Add(image), Result(0x10000092)},
        {Enrolment(0x10010095, perTemplate), Result(0x10000082)},
        {AboutUser(0x10010211).AddNumber(2), Result(0x10000211).AddNumber(13)},
        {AboutUser(0x10010301).AddNumber(5), Result(0x10000301)},
    };
}

TEST_F(Request, EachReachesItsSlotAndIsAnsweredWithDataOnlyOnSuccess) {
    CMessageClient& client = LogInClient();
    const auto userId = Pointee(kUserId);
    const auto user = Pointee(SampleUser());
    const auto templates = Pointee(SampleTemplates());
    const auto twice = [](auto& expectation, auto... fill) {
        expectation.WillOnce(DoAll(fill..., Return(kOk))).WillOnce(DoAll(fill..., Return(kRefusal)));
    };
    twice(EXPECT_CALL(m_host, Log(kNode, Pointee(Field(&GKTerminalEvent::index, 9)))));
    twice(EXPECT_CALL(m_host, UserExist(kNode, userId, Pointee(0))), SetArgPointee<2>(11));
    twice(EXPECT_CALL(m_host, Apb(kNode, userId, _)), SetArgPointee<2>(12));
    twice(EXPECT_CALL(m_host, Apb2(kNode, userId, _, 2)), SetArgPointee<2>(13));
    twice(EXPECT_CALL(m_host, UserInfo(kNode, userId, _)), SetArgPointee<2>(SampleUser()));
    twice(EXPECT_CALL(m_host, UserInfo2(kNode, userId, _)), SetArgPointee<2>(SampleUser(AuthType::Card)));
    twice(EXPECT_CALL(m_host, UserValue(kNode, userId, 5)));
    twice(EXPECT_CALL(m_host, Cancel(kNode)));
    twice(EXPECT_CALL(m_host, Enrolled(kNode, user, templates)));
    twice(EXPECT_CALL(m_host, Enrolled2(kNode, user, templates)));
    twice(EXPECT_CALL(m_host, Enrolled3(kNode, user, templates)));
    twice(EXPECT_CALL(m_host, MenuEnroll(kNode, user)));
    twice(EXPECT_CALL(m_host, EnrolledWithImage(kNode, user, templates, NotNull(), 0)));
    twice(EXPECT_CALL(m_host, EnrolledWithImage(kNode, IsNull(), IsNull(), IsNull(), 62)));
    twice(EXPECT_CALL(m_host, Image(kNode, NotNull())));

    std::vector<Conversation> conversations = Conversations();
    ExpectAnswers(client, conversations);
    for (Conversation& conversation : conversations) {
        conversation.answer = Result(conversation.answer.GetId(), kRefusal);
    }
    ExpectAnswers(client, conversations);
}

TEST_F(Request, FailsWithoutALoginOrASlot) {
    std::vector<Conversation> conversations = Conversations();
    conversations.push_back({CNetMessage(0x10010080).AddRecord(GKAuthRequest()), CNetMessage(0x10000080)});
    conversations.push_back({AboutUser(0x10010204), CNetMessage(0x10000204)});
    for (Conversation& conversation : conversations) {
        conversation.answer = Result(conversation.answer.GetId(), GKCOMSVR_ERR_CALLBACK_FAIL);
    }
    EXPECT_CALL(m_host, FingerprintNotice).Times(0);
    EXPECT_CALL(m_host, ImageDump).Times(0);
    EXPECT_CALL(m_host, Status).Times(0);
    const auto expectFailures = [&](CMessageClient& client, const std::vector<Conversation>& expected) {
        client.Send(AboutUser(0x10010087));
        client.Send(CNetMessage(0x10010100));
        client.Send(CNetMessage(0x10010073).AddRecord(GKTerminalStatus()));
        ExpectAnswers(client, expected);
        EXPECT_EQ(client.Receive(0ms), std::nullopt);
    };

    // Before its log-in a peer has no more room than a log-in needs: a larger request ends the connection.
    constexpr std::size_t kLogInRoom = 4096;
    const auto fits = [](const Conversation& conversation) {
        Bytes frame;
        msg::SerializeMessage(frame, conversation.request, msg::NET_MODE_PLAIN, testkit::DefaultLinkKey());
        return frame.size() <= kLogInRoom;
    };
    std::vector<Conversation> small;
    std::ranges::copy_if(conversations, std::back_inserter(small), fits);
    const auto large = std::ranges::find_if_not(conversations, fits);
    ASSERT_NE(large, conversations.end());
    CMessageClient& stranger = Connect();
    expectFailures(stranger, small);
    stranger.Send(large->request);
    EXPECT_TRUE(stranger.WaitUntilClosed());

    CMessageClient& terminal = LogInClient();
    RegisterCallbacks(&m_host, GKCOMEventCallbacks());
    RegisterCallbacks(&m_host, GKCOMImageCallbacks());
    RegisterCallbacks(&m_host, GKCOMLoginCallbacks2());
    RegisterCallbacks(&m_host, GKCOMMenuCallbacks());
    expectFailures(terminal, conversations);
}

TEST_F(Request, MalformedTemplatesFactorsAndImagesReachNoCallback) {
    ON_CALL(m_host, Authenticate).WillByDefault(Return(kRefusal));
    const auto malformed = [](std::uint32_t id) { return Result(id, GKCOMSVR_ERR_INVALID_PARAM); };
    const Bytes shortImage(sizeof(GKRawFingerprintImage) - 1);
    const GKAuthRequest twoFactors{AuthRequestKind::AllFactors};
    ExpectAnswers(
        LogInClient(),
        {
            {Enrolment(0x10010082, "ffff000000000000"), malformed(0x10000082)},
            {Enrolment(0x10010086, "0200000000000000010203"), malformed(0x10000086)},
            {CNetMessage(0x10010092).Add(shortImage), malformed(0x10000092)},
            {CNetMessage(0x10010091).AddNumber(0).AddRecord(SampleUser()).Add(Bytes(8)).Add(shortImage),
             malformed(0x10000091)},
            {CNetMessage(0x10010080).AddRecord(twoFactors).Add(Bytes(401)), malformed(0x10000080)},
            {CNetMessage(0x10010080).AddRecord(twoFactors).Add(Bytes(400)).Add(Bytes(401)), malformed(0x10000080)},
        });
}

TEST_F(Request, ShortOnesAreFilledUpAndEmptyOnesIgnored) {
    CMessageClient& client = LogInClient();
    EXPECT_CALL(m_host, Cancel).Times(0);
    EXPECT_CALL(m_host, UserExist(kNode, Pointee(GKUserID("7")), _));
    EXPECT_CALL(m_host, FingerprintNotice(kNode, Pointee(kUserId), Pointee(testing::Each(5))));
    EXPECT_CALL(m_host, ImageDump(kNode, NotNull()));

    client.Send(CNetMessage(0x10010084));
    client.Send(CNetMessage(0x10010099).AddNumber(1));
    client.Send(AboutUser(0x10010087).Add(Bytes(500, 5)));
    client.Send(CNetMessage(0x10010100));
    client.Send(CNetMessage(0x10010081).Add(TextAsBytes("7")));
    EXPECT_EQ(client.Receive(), Result(0x10000081).AddNumber(0).AddNumber(0)) << "no tag is answered with tag 0";
}

TEST_F(Request, AnAuthenticationIsRefusedAtOnceOrAnsweredLater) {
    CMessageClient& client = LogInClient();
    GKAuthData one, two;
    EXPECT_CALL(m_host, Authenticate(kNode, 51, Pointee(Field(&GKAuthRequest::userId, kUserId)), _))
        .WillOnce(DoAll(SaveArgPointee<3>(&one), Return(kOk)));
    EXPECT_CALL(m_host, Authenticate(kNode, 52, _, _)).WillOnce(DoAll(SaveArgPointee<3>(&two), Return(kRefusal)));
    const auto send = [&](AuthRequestKind kind, std::uint32_t tag) {
        client.Send(CNetMessage(0x10010080)
                        .AddRecord(GKAuthRequest{kind, kUserId})
                        .Add(Bytes{1, 2})
                        .Add(Bytes{3})
                        .AddNumber(tag));
    };
    send(AuthRequestKind::Fingerprint, 51);
    send(AuthRequestKind::FingerprintAndPassword, 52);
    EXPECT_EQ(client.Receive(), Result(0x10000080, kRefusal).AddNumber(52));

    const std::pair<AuthOutcome, CNetMessage> answers[] = {
        {kAuthRefused, Result(0x10000080, GKCOMSVR_ERR_AUTHENTICATE_FAIL)},
        {kAuthAccepted, Result(0x10000080).AddRecord(kUserId)},
        {kAuthRefusedForTime, Result(0x10000080, GKCOMSVR_ERR_AUTHENTICATE_FAIL).AddRecord(kUserId)},
    };
    for (auto [outcome, expected] : answers) {
        EXPECT_EQ(GKCOM_SendAuthenticateResult(kNode, 51, outcome, &kUserId), kOk);
        EXPECT_EQ(client.Receive(), expected.AddNumber(51));
    }
    GKCOM_CloseConnection();
    EXPECT_EQ(ToHex(one.first.View()) + "/" + ToHex(one.second.View()), "0102/");
    EXPECT_EQ(ToHex(two.first.View()) + "/" + ToHex(two.second.View()), "0102/03");
}

TEST_F(Request, ACustomMessageCarriesOnlyItsFilledLines) {
    GKCustomMessages lines{};
    lines[1] = {99, FixedText<16>("Good")};
    lines[4] = {99, FixedText<16>("morning")};
    EXPECT_CALL(m_host, CustomMessage(kNode, Pointee(kUserId), _, _))
        .WillOnce(DoAll(SetArgPointee<2>(lines), Return(kOk)))
        .WillOnce(DoAll(SetArgPointee<2>(lines), Return(kRefusal)))
        .WillOnce(Return(kRefusal));

    const std::vector<GKCustomMessage> sent = {{1, lines[1].text}, {4, lines[4].text}};
    ExpectAnswers(LogInClient(),
                  {
                      {AboutUser(0x10010204), Result(0x10000204).Add(NetDataType::Flag, 2).AddRecords(sent)},
                      {AboutUser(0x10010204), Result(0x10000204, kRefusal)},
                      {AboutUser(0x10010204), CNetMessage(0x10000204).Add(NetDataType::Flag, 1)},
                  });
}

TEST_F(Request, AStatusReportHasTheFormOfItsFirmware) {
    CMessageClient& older = LogInClient(1, 1099);
    CMessageClient& newer = LogInClient(2, 1100);
    const testing::InSequence order;
    EXPECT_CALL(m_host, Status(1, Pointee(Field(&GKTerminalStatus::userCount, 300))));
    EXPECT_CALL(m_host, StatusValue(1, 300, 9));
    EXPECT_CALL(m_host, Status(2, Pointee(Field(&GKTerminalStatus::timezoneVersion, 6))));
    EXPECT_CALL(m_host, StatusValue(2, 400, 8));

    older.Send(CNetMessage(0x10010073).AddNumber(300).AddNumber(9));
    EXPECT_TRUE(older.Sync());
    EXPECT_EQ(older.Receive(0ms), std::nullopt);

    const GKTerminalStatus status{.networkTimeout = 8, .userCount = 400, .timezoneVersion = 6, .wantsAnswer = 1};
    ExpectAnswers(newer, {{CNetMessage(0x10010073).AddRecord(status), CNetMessage(0x10000073).AddNumber(2)}});
}

TEST_F(Request, AFingerprintImageBecomesABitmapFile) {
    GKRawFingerprintImage raw;
    std::iota(raw.rows.back().begin(), raw.rows.back().end(), 0);
    raw.rows.front().front() = 77;
    GKFingerprintImage image;
    EXPECT_CALL(m_host, Image).WillOnce(DoAll(SaveArgPointee<1>(&image), Return(kOk)));
    ExpectAnswers(LogInClient(), {{CNetMessage(0x10010092).AddRecord(raw), Result(0x10000092)}});
    GKCOM_CloseConnection();

    const ByteSpan file = AsBytes(image.file);
    EXPECT_EQ(image.length, 20'878u);
    EXPECT_EQ(ToHex(file.first(62)),
              "424d625100000000000036040000"
              "2800000082000000960000000100080000000000584d000000000000000000000001000000000000"
              "0000000001010100");
    EXPECT_EQ(ToHex(file.subspan(1074, 8)), "ffffff00ffff8180");
    EXPECT_EQ(file.back(), 77);
}

TEST_F(Request, TheVirtualTerminalAsksAndUnderstands) {
    CVirtualTerminal& terminal = LogInTerminal();
    EXPECT_CALL(m_host, Authenticate).WillOnce([](NodeId node, std::uint32_t tag, auto, const GKAuthData* factors) {
        GKCOM_Authenticating(node);
        return GKCOM_SendAuthenticateResult(node, tag, ReadRecord<std::uint32_t>(factors->first.View()) == 4711u,
                                            &kUserId);
    });
    EXPECT_EQ(terminal.PresentCard(4711), (testkit::AuthAnswer{kOk, "0042"}));
    EXPECT_EQ(terminal.KeepAlives(), 1);

    EXPECT_CALL(m_host, Enrolled3(kNode, Pointee(SampleUser()), Pointee(SampleTemplates())));
    EXPECT_EQ(terminal.Enrol(SampleUser(), SampleTemplates(), testkit::Enrolment::NewPerFinger), kOk);
    EXPECT_CALL(m_host, UserInfo).WillOnce(DoAll(SetArgPointee<2>(SampleUser()), Return(kOk)));
    EXPECT_EQ(terminal.GetUserInfo("0042").value, SampleUser());
    EXPECT_EQ(terminal.GetCustomMessage("0042").result, kOk);

    EXPECT_CALL(m_host, Status(kNode, Pointee(Field(&GKTerminalStatus::statusBits, GKTerminalStatus::kDoorOpen))));
    EXPECT_EQ(terminal.UploadDoor(GKTerminalEvent::kDoorOpened), kOk);
    EXPECT_TRUE(terminal.ReportStatus());
    EXPECT_EQ(terminal.Commands(), std::vector<CNetMessage>()) << "answers are no commands";
    terminal.Drop();
    EXPECT_EQ(terminal.CheckApb("0042").result, GKCOMSVR_ERR_CONNECTION_FAIL);
}

}  // namespace
}  // namespace gk::termlink
