#include "protocol/terminal_images.h"
#include "real_server.h"

namespace gk::sdk {
namespace {

using testing::ElementsAre;
using testkit::At;

class Terminal : public RealServer {
protected:
    static constexpr NodeId kDoor = 3;

    testkit::CVirtualTerminal& door = site.AddTerminal({.node = kDoor});
    std::shared_ptr<CNodeInfo> nodes = client->get_NodeInfo();
};
INSTANTIATE_TEST_SUITE_P(Links, Terminal, testing::Values(0, 1), EncryptionName);

TEST_P(Terminal, IsRegisteredEditedListedAndDeleted) {
    client.AddTerminal(9, "Annex");
    ASSERT_EQ(nodes->GetNodeInfo(kDoor, NodeInfoType::All), kOk);
    EXPECT_EQ(nodes->get_IPAddress(), "127.0.0.1");
    EXPECT_EQ(nodes->get_HardwareID(), 3);
    EXPECT_FALSE(client.Events().busyNotices.empty());

    nodes->put_NodeName("Front");
    nodes->put_Brightness(55);
    nodes->put_DoorOpenTime(8);
    nodes->put_ShortIDLen(2);
    ASSERT_EQ(nodes->UpdateNodeInfo(kDoor, NodeInfoType::All), kOk);
    EXPECT_EQ(door.State().sensor.brightness, 55);
    EXPECT_EQ(door.State().settings.basic.doorOpenTime, 8);
    EXPECT_EQ(door.State().settings.shortIdLength, 2);

    ASSERT_EQ(nodes->GetNodeList(0, nodes->get_NodeCount()), kOk);
    EXPECT_THAT(Each(*nodes, &CNodeList::get_NodeName), ElementsAre("Front", "Annex"));
    EXPECT_THAT(Each(*nodes, &CNodeList::get_NodeStatus), ElementsAre(NodeStatus::Normal, NodeStatus::NotConnected));

    ASSERT_EQ(nodes->DeleteNodeInfo(9), kOk);
    EXPECT_EQ(nodes->get_NodeCount(), 1);
    ASSERT_EQ(nodes->DisconnectNode(kDoor), kOk);
    EXPECT_TRUE(testkit::Eventually([&] { return !door.IsConnected(); }));
}

TEST_P(Terminal, GetsChangesAndLosesItsUsers) {
    client.AddUser({.id = "0002", .password = "22"});
    ASSERT_EQ(nodes->AddUserToNode(kDoor, "0001", true), kOk);
    ASSERT_EQ(nodes->AddUserToNode2(kDoor, "0002", false, false), kOk);
    EXPECT_EQ(nodes->get_NodeUserCount(kDoor, TerminalUserSearch::All, ""), 1);
    ASSERT_EQ(nodes->UpdateNodeUser(kDoor, "0002", false, true), kOk);
    ASSERT_EQ(nodes->SetMaster(kDoor, "0001", false), kOk);
    ASSERT_EQ(nodes->SetMaster(kDoor, "0002", true), kOk);
    ASSERT_EQ(nodes->GetNodeUserList(kDoor, TerminalUserSearch::All, ""), kOk);
    EXPECT_THAT(Each(nodes->UserRows(), &CNodeUserList::get_Master), ElementsAre(false, true));
    ASSERT_EQ(client->get_UserInfo()->UpdateUserTimezoneCode(kDoor, "0002", 4, false), kOk);
    EXPECT_EQ(door.User("0002")->property.timezoneCode, 4);

    ASSERT_EQ(nodes->DeleteAllUserInfo(kDoor), kOk);
    ASSERT_EQ(nodes->SynchronizeUserInfo(kDoor, "0002"), kOk);
    EXPECT_EQ(door.UserCount(), 1);
    ASSERT_EQ(nodes->FormatNode(kDoor), kOk);
    EXPECT_EQ(door.UserCount(), 0);
    ASSERT_EQ(nodes->SynchronizeDatabase(kDoor), kOk);
    EXPECT_EQ(nodes->get_ResultTotalCount(), 2);

    ASSERT_EQ(nodes->RemoveUserFromNode(kDoor, "0001"), kOk);
    EXPECT_EQ(door.UserCount(), 1);
    ASSERT_EQ(nodes->RemoveUserFromNode(kDoor, ""), kOk);
    EXPECT_EQ(door.UserCount(), 0);
}

TEST_P(Terminal, AChangeThatItMissesIsCountedAndQueued) {
    client.AddUser({.id = "0002", .password = "22", .links = {{kDoor, testkit::kSaved}}});
    const auto user = client->get_UserInfo();
    door.Refuse(TerminalCommand::UpdateUserPassword, GKTERMINAL_ERR_SAVE_USER);
    ASSERT_EQ(user->GetUserInfo("0002"), kOk);
    const auto changePassword = [&](const char* password) {
        user->put_Password(password);
        ASSERT_EQ(user->UpdateUserInfo("0002"), kOk);
        EXPECT_EQ(user->get_ResultFailCount(), 1);
        EXPECT_TRUE(site.IsPending(kDoor, "0002"));
    };

    changePassword("23");
    ASSERT_EQ(user->SynchronizeUserInfo("0002", kDoor), kOk);
    EXPECT_EQ(door.User("0002")->property.password, "23");
    changePassword("24");
    ASSERT_EQ(user->DeleteSyncInfo("0002", kDoor), kOk);
    changePassword("25");
    ASSERT_EQ(nodes->DeleteSyncInfo(kDoor, "0002"), kOk);
    EXPECT_FALSE(site.IsPending(kDoor, "0002"));
}

TEST_P(Terminal, ObeysCommandsForItsClockDoorAndMenus) {
    const OleDate moment = At(2031, 2, 3, 4, 5, 6);
    ASSERT_EQ(nodes->SetNodeCurrentTime(kDoor, moment), kOk);
    ASSERT_EQ(nodes->GetNodeCurrentTime(kDoor), kOk);
    EXPECT_EQ(nodes->get_CurrentTime(), moment);

    ASSERT_EQ(nodes->ControlGate(kDoor, GateCommand::Open), kOk);
    ASSERT_EQ(nodes->ControlGate2(kDoor, GateCommand::Close, 1), kOk);
    EXPECT_THAT(door.State().gateCommands, ElementsAre(GateCommand::Open, GateCommand::Close));

    client.AddZone(5, "Store");
    ASSERT_EQ(nodes->UpdateAPBValue(kDoor, 5, kDefaultZone), kOk);
    EXPECT_EQ(door.State().apbValue, 1);

    const std::vector<GKCustomMenuItem> menu = {{1, FixedText<16>("In")}, {2, FixedText<16>("Out")}};
    std::int32_t size = 0;
    std::vector<GKCustomMenuItem> items;
    ASSERT_EQ(nodes->SetCustomMenu2(kDoor, 2, menu, 1), kOk);
    ASSERT_EQ(nodes->GetCustomMenuCnt2(kDoor, size, 1), kOk);
    ASSERT_EQ(nodes->GetCustomMenu2(kDoor, size, items, 1), kOk);
    EXPECT_EQ(items, menu);

    EXPECT_EQ(nodes->EntrymenuEnrolluser(kDoor, "12"), GKSERVER_ERROR_INVALIDUSERIDLEN);
    ASSERT_EQ(nodes->EntrymenuEnrolluser(kDoor, "0012"), kOk);
    EXPECT_THAT(door.State().enrolmentPrompts, ElementsAre("0012"));
}

TEST_P(Terminal, ExchangesItsLogoPictureAndFirmware) {
    door.Edit([](testkit::TerminalState& state) { state.logo[17] = 0x5A; });
    const GKTerminalLogo logo = door.State().logo;
    ASSERT_EQ(nodes->GetNodeLogo(kDoor, File("logo.bmp")), kOk);
    door.Edit([](testkit::TerminalState& state) { state.logo = {}; });
    ASSERT_EQ(nodes->SetNodeLogo(kDoor, File("logo.bmp")), kOk);
    EXPECT_EQ(door.State().logo, logo);

    ASSERT_EQ(nodes->CaptureFPImage(kDoor, File("finger.raw"), ImageFormat::Raw), kOk);
    EXPECT_GT(nodes->get_ImageWidth(), 0);
    EXPECT_EQ(ReadFile(File("finger.raw"))->size(), nodes->get_ImageWidth() * nodes->get_ImageHeight());

    std::string firmware;
    while (firmware.size() < 5000) {
        firmware += std::to_string(firmware.size());
    }
    ReplaceFile(File("firmware"), firmware);
    client->put_ChunkSize(2);
    ASSERT_EQ(nodes->UploadFirmwareToServer(File("firmware")), kOk);
    ASSERT_EQ(nodes->UpdateFirmwareToNode(kDoor), kOk);
    ASSERT_EQ(nodes->EndUpdateFirmware(), kOk);
    EXPECT_EQ(BytesAsText(door.State().firmware), firmware);
}

TEST_P(Terminal, GetsTheTimezonesThatTheManagerHasEdited) {
    ASSERT_EQ(client->GetTimezone(), kOk);
    const std::uint32_t version = client->get_TZVer();
    CPortiva::Hours hours = client->get_TimeZone(2).value();
    hours.back() = 0xF00;
    client->put_TZTimezoneName("Sundays");
    client->put_TimeZone(2, hours);
    client->put_Holiday(0, CPortiva::Dates{1225});
    ASSERT_EQ(client->SetTimezone(), kOk);
    ASSERT_EQ(nodes->SetTimezone2(kDoor), kOk);
    EXPECT_EQ(door.State().timezones.timezones[2].rows[TimezoneRowOfDay(0)].hours, 0xF00);

    ASSERT_EQ(nodes->GetTimezone2(kDoor), kOk);
    EXPECT_EQ(client->get_TZVer2(), version + 1);
    EXPECT_EQ(client->get_Holiday2(0).value()[0], 1225);
    client->get_TimeZone2(2);
    EXPECT_EQ(client->get_TZTimezoneName2(), "Sundays");

    const Bytes minutes(3072, 30);
    client->put_TZMinValue(minutes);
    ASSERT_EQ(client->SetTZMinuteSet(0), kOk);
    ASSERT_EQ(client->SetTZMinuteSet(kDoor), kOk);
    client->put_TZMinValue(Bytes(3072));
    ASSERT_EQ(client->GetTZMinuteSet(kDoor), kOk);
    EXPECT_EQ(client->get_TZMinValue(), minutes);
}

TEST_P(Terminal, ItsLossIsSeenLiveAndByPolling) {
    testkit::CSiteClient polling(site);
    ASSERT_EQ(polling->StartGetNodeStatusEx(1), kOk);
    ASSERT_EQ(client->StartRealtimeEvent(), kOk);
    door.Disconnect();

    const auto isLoss = [](const SystemEvent& event) {
        return event.action == SystemAction::TerminalStatusChanged && event.source == kDoor &&
               static_cast<NodeStatus>(event.result) == NodeStatus::NotConnected;
    };
    for (testkit::CSiteClient* watcher : {&client, &polling}) {
        EXPECT_TRUE(watcher->RunUntil([&] { return std::ranges::any_of(watcher->Events().system, isLoss); }));
    }
}

}  // namespace
}  // namespace gk::sdk
