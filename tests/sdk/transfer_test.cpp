#include <filesystem>

#include "protocol/setting_names.h"
#include "scripted_server.h"

namespace gk::sdk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class Transfer : public ScriptedServer {
protected:
    void SetUp() override {
        ScriptedServer::SetUp();
        LogIn();
    }

    /// Serves a list of whole user records of that length.
    void ServeUsers(std::int32_t length) {
        peer.Always(PVREQ_GET_USER_LIST, CPeerScript().PushWith([length](const CNetMessage& request) {
            const auto first = static_cast<std::int32_t>(request.Elements()[1].Value());
            const auto count = static_cast<std::int32_t>(request.Elements()[2].Value());
            std::vector<UserRecordRow> rows;
            for (std::int32_t row = first; row < std::min(length, first + count); ++row) {
                rows.push_back({.rowno = row + 1});
            }
            return ReplyTo(PVREQ_GET_USER_LIST).AddNumber(rows.size()).AddRecords(rows).AddNumber(request.Tag());
        }));
    }

    /// The second and third number of each request since the last look: a window, or an offset and a length.
    std::vector<std::pair<int, int>> Parts(ConsoleRequestId id) {
        const std::vector<CNetMessage> requests = peer.Received(id);
        std::vector<std::pair<int, int>> parts;
        for (; m_seen < requests.size(); ++m_seen) {
            parts.emplace_back(requests[m_seen].Elements()[1].Value(), requests[m_seen].Elements()[2].Value());
        }
        return parts;
    }

private:
    std::size_t m_seen = 0;
};

TEST_F(Transfer, AListComesInChunksUntilItIsCompleteOrEnds) {
    const auto users = client->get_UserInfo();
    users->put_ListType(UserListType::FullRecords);
    ServeUsers(250);

    ASSERT_EQ(users->GetUserList(10, 200), kOk);
    EXPECT_THAT(Parts(PVREQ_GET_USER_LIST), ElementsAre(Pair(10, 71), Pair(81, 71), Pair(152, 58)));
    std::int32_t expected = 11;
    for (const CUserList& row : *users) {
        EXPECT_EQ(row.get_ListIndex(), expected++);
    }
    EXPECT_EQ(expected, 211);

    ASSERT_EQ(users->GetUserList(150, INT32_MAX), kOk);
    EXPECT_THAT(Parts(PVREQ_GET_USER_LIST), ElementsAre(Pair(150, 71), Pair(221, 71)));
    EXPECT_EQ(users->get_Count(), 100);

    // A chunk that is smaller than a row still carries one.
    client->put_ChunkSize(1);
    ASSERT_EQ(users->GetUserList(0, 2), kOk);
    EXPECT_THAT(Parts(PVREQ_GET_USER_LIST), ElementsAre(Pair(0, 1), Pair(1, 1)));
}

TEST_F(Transfer, TheChunkSizeComesFromTheSettingsAndIsAtLeastOne) {
    for (const auto& [stored, used] : {std::pair(10, 10), std::pair(0, 300)}) {
        CSettings().Set(GK_CHUNKSIZE_SERVER, stored).MergeInto(home);
        const testkit::CTestClient other(home);
        other->put_ChunkSize(0);
        EXPECT_EQ(other->get_ErrorCode(), GKPVAPI_ERROR_INVALIDPARAMETER);
        EXPECT_EQ(other->get_ChunkSize(), used);
    }
}

TEST_F(Transfer, AFailedFetchEmptiesThePageARefusedOneKeepsItAndRowsOutliveIt) {
    const auto users = client->get_UserInfo();
    users->put_ListType(UserListType::FullRecords);
    ServeUsers(100);
    ASSERT_EQ(users->GetUserList(0, 3), kOk);
    const auto third = users->get_Item(3);
    EXPECT_EQ(users->get_Item(0), nullptr);
    EXPECT_EQ(users->get_Item(4), nullptr);

    EXPECT_EQ(users->GetUserList(-1, 3), GKPVAPI_ERROR_INVALIDPARAMETER);
    EXPECT_EQ(users->get_Count(), 3);

    AnswerRows(PVREQ_GET_USER_LIST, 71, Bytes(71 * sizeof(UserRecordRow)));
    Answer(PVREQ_GET_USER_LIST, ReplyTo(PVREQ_GET_USER_LIST, GKSERVER_ERROR_LOCKED_MEM));
    EXPECT_EQ(users->GetUserList(0, 100), GKSERVER_ERROR_LOCKED_MEM);
    EXPECT_EQ(users->get_Count(), 0);
    EXPECT_EQ(third->get_ListIndex(), 3);
}

TEST_F(Transfer, ARowCountIsBoundedByWhatWasAskedAndWhatArrived) {
    const struct {
        std::uint32_t announced;
        std::size_t bytes;
        std::int32_t rows;
    } cases[] = {{1000, 1000 * 112, 5}, {0xFFFFFFFF, 2 * 112 + 111, 2}, {1, 3 * 112, 1}};
    const auto groups = client->get_GroupInfo();
    for (const auto& reply : cases) {
        AnswerRows(PVREQ_GET_GROUP_LIST, reply.announced, Bytes(reply.bytes));
        EXPECT_EQ(groups->GetGroupList(0, 5), kOk);
        EXPECT_EQ(groups->get_Count(), reply.rows);
    }
}

TEST_F(Transfer, AReplyThatLacksItsResultOrItsPayloadIsAnError) {
    const auto users = client->get_UserInfo();
    const auto nodes = client->get_NodeInfo();
    const std::string image = home.File("image");
    const auto expectError = [&](ConsoleRequestId request, const CNetMessage& reply, const auto& call) {
        Answer(request, reply);
        EXPECT_EQ(call(), GKPVAPI_ERROR_INVALIDREPLY) << reply;
    };

    expectError(PVREQ_FORMAT_NODE, CNetMessage(PVREQ_FORMAT_NODE + PV_REPLY_OFFSET),
                [&] { return nodes->FormatNode(1); });
    expectError(PVREQ_GET_USER_COUNT, ReplyTo(PVREQ_GET_USER_COUNT),
                [&] { return users->get_UserCount(), users->get_ErrorCode(); });
    expectError(PVREQ_GET_USER_LIST, ReplyTo(PVREQ_GET_USER_LIST).AddNumber(2),
                [&] { return users->GetUserList(0, 2); });
    expectError(PVREQ_GET_USER_INFO, ReplyTo(PVREQ_GET_USER_INFO).Add(Bytes(255)),
                [&] { return users->GetUserInfo("1"); });
    expectError(PVREQ_DELETE_USER_INFO, ReplyTo(PVREQ_DELETE_USER_INFO).AddNumber(1),
                [&] { return users->DeleteUserInfo("1"); });
    for (const auto& [announced, sent] : {std::pair(10, 9), std::pair(5000, 5000)}) {
        expectError(PVREQ_GET_USER_FP_DATA, ReplyTo(PVREQ_GET_USER_FP_DATA).AddNumber(announced).Add(Bytes(sent, 'f')),
                    [&] { return users->GetUserFPData("1"); });
    }
    for (const std::uint32_t side : {4U, 0U, 0x10000U, 0xFFFFFFFFU}) {
        expectError(PVREQ_CAPTURE_FP_IMAGE,
                    ReplyTo(PVREQ_CAPTURE_FP_IMAGE).AddNumber(side).AddNumber(side).Add(Bytes(15)),
                    [&] { return nodes->CaptureFPImage(1, image, ImageFormat::Bitmap); });
    }
    expectError(PVREQ_GET_TIMEZONE, ReplyTo(PVREQ_GET_TIMEZONE).AddNumber(1).AddNumber(17),
                [&] { return client->GetTimezone2(); });
    EXPECT_FALSE(exists(Path(image)));

    // Half an answer must not log anybody in.
    client->Disconnect();
    ASSERT_EQ(client.Connect(peer.Port()), kOk);
    expectError(PVREQ_CHECK_ADMIN, ReplyTo(PVREQ_CHECK_ADMIN).AddNumber(1),
                [&] { return client->CheckAdmin("1", "1", CredentialKind::Password); });
    EXPECT_EQ(client->get_AdminLogin(), 0);
}

TEST_F(Transfer, FirmwareGoesInChunksUpToTheFirstFailure) {
    constexpr auto kUpload = PVREQ_UPLOAD_FIRMWARE_TO_SERVER;
    const auto nodes = client->get_NodeInfo();
    const std::string file = home.File("firmware");
    EXPECT_EQ(nodes->UploadFirmwareToServer(file), GKPVAPI_ERROR_INVALIDIMGPATH);
    ReplaceFile(file, "");
    EXPECT_EQ(nodes->UploadFirmwareToServer(file), kOk);

    ReplaceFile(file, std::string(700 * 1024, 'f'));
    peer.Always(kUpload, CPeerScript().Reply(ReplyTo(kUpload)));
    EXPECT_EQ(nodes->UploadFirmwareToServer(file), kOk);
    EXPECT_THAT(Parts(kUpload), ElementsAre(Pair(0, 307'200), Pair(307'200, 307'200), Pair(614'400, 102'400)));

    Answer(kUpload, ReplyTo(kUpload, GKSERVER_ERROR_DOWNLOADFIRMWARE));
    EXPECT_EQ(nodes->UploadFirmwareToServer(file), GKSERVER_ERROR_DOWNLOADFIRMWARE);
    EXPECT_THAT(Parts(kUpload), ElementsAre(Pair(0, 307'200)));
}

TEST_F(Transfer, FirmwareLargerThanTheServerTakesIsRefusedUnsent) {
    constexpr auto kUpload = PVREQ_UPLOAD_FIRMWARE_TO_SERVER;
    peer.Always(kUpload, CPeerScript().Reply(ReplyTo(kUpload)));
    const auto nodes = client->get_NodeInfo();
    const std::string file = home.File("firmware");
    ReplaceFile(file, "");
    std::filesystem::resize_file(file, kMaxFirmwareImageSize + 1);
    EXPECT_EQ(nodes->UploadFirmwareToServer(file), GKPVAPI_ERROR_INVALIDIMGAEFORMAT);
    // A device without end is read only as far as the limit.
    EXPECT_EQ(nodes->UploadFirmwareToServer("/dev/zero"), GKPVAPI_ERROR_INVALIDIMGAEFORMAT);
    EXPECT_THAT(Parts(kUpload), IsEmpty());

    std::filesystem::resize_file(file, kMaxFirmwareImageSize);
    EXPECT_EQ(nodes->UploadFirmwareToServer(file), kOk);
    EXPECT_FALSE(Parts(kUpload).empty());
}

TEST_F(Transfer, RequestsCarryTheirArgumentsInTheTypesOfTheProtocol) {
    const auto users = client->get_UserInfo();
    const auto nodes = client->get_NodeInfo();
    const auto log = client->get_LoginEventLog();
    // A text's code is 10 and a buffer's 11; the tag is last.
    const auto expectCodes = [&](ConsoleRequestId request, const std::vector<int>& expected, const auto& call) {
        Answer(request, ReplyTo(request, GKSERVER_ERROR_NODEERROR));
        EXPECT_EQ(call(), GKSERVER_ERROR_NODEERROR);
        const CNetMessage sent = peer.Received().back();
        std::vector<int> codes;
        for (const msg::CNetMessageData& element : sent.Elements()) {
            codes.push_back(static_cast<int>(element.GetType()));
        }
        EXPECT_EQ(codes, expected) << sent;
    };

    expectCodes(PVREQ_CHECK_ADMIN, {10, 10, 7, 6},
                [&] { return client->CheckAdmin("1", "1", CredentialKind::Password); });
    expectCodes(PVREQ_UPDATE_USER_PRIVILEGE, {5, 11, 6}, [&] { return client->UpdateUserPrivilege(4); });
    expectCodes(PVREQ_REGISTER_USER_INFO, {7, 11, 7, 6}, [&] { return users->RegisterUserInfo(); });
    expectCodes(PVREQ_UPDATE_USER_FP_DATA, {10, 7, 11, 6}, [&] { return users->UpdateUserFPData("1", "fir"); });
    expectCodes(PVREQ_UPDATE_USER_TIMEZONE_CODE, {7, 10, 7, 5, 6},
                [&] { return users->UpdateUserTimezoneCode(1, "1", 2, false); });
    expectCodes(PVREQ_ADD_USER_TO_NODE, {7, 10, 5, 5, 6}, [&] { return nodes->AddUserToNode(1, "1", false); });
    expectCodes(PVREQ_REGISTER_NODE_INFO, {7, 11, 11, 11, 6}, [&] { return nodes->RegisterNodeInfo(); });
    expectCodes(PVREQ_SET_TIMEZONE, {7, 6}, [&] { return nodes->SetTimezone2(1); });
    expectCodes(PVREQ_ENTRYMENU_ENROLL_USER, {7, 10, 6}, [&] { return nodes->EntrymenuEnrolluser(1, "1"); });
    expectCodes(PVREQ_GET_LOGIN_LOG_LIST, {11, 7, 7, 6, 6}, [&] { return log->GetLoginLogList(0, 1); });
    expectCodes(PVREQ_GET_LOGIN_LOG_COUNT, {11, 11, 6}, [&] { return log->get_LoginLogCount(), log->get_ErrorCode(); });
    std::vector<GKCustomMenuItem> items;
    expectCodes(PVREQ_GET_CUSTOM_MENU2, {7, 7, 7, 6}, [&] { return nodes->GetCustomMenu2(1, 20, items, 1); });
}

TEST_F(Transfer, ReadingAWholeTerminalStopsAtTheFirstFailure) {
    const auto nodes = client->get_NodeInfo();
    nodes->put_Gain(4);
    nodes->put_UseBeep(1);
    Answer(PVREQ_GET_NODE_INFO, ReplyTo(PVREQ_GET_NODE_INFO).AddRecord(GKDB_NODEINFO{.nodeid = 9}));
    Answer(PVREQ_GET_NODE_SENSOR, ReplyTo(PVREQ_GET_NODE_SENSOR, GKCOMSVR_ERR_TIMEOUT));

    EXPECT_EQ(CallByName(*nodes, "GetNodeInfo", {9, 1}).status, HResult::False);
    EXPECT_EQ(nodes->get_ErrorCode(), GKCOMSVR_ERR_TIMEOUT);
    EXPECT_EQ(nodes->get_NodeID(), 9);
    EXPECT_EQ(nodes->get_Gain() + nodes->get_UseBeep(), 0);

    EXPECT_EQ(nodes->GetNodeInfo(9, static_cast<NodeInfoType>(5)), kOk);
    RoundTrip();
    EXPECT_THAT(peer.Received(PVREQ_GET_NODE_TERMINAL2), IsEmpty());
}

}  // namespace
}  // namespace gk::sdk
