#include <fmt/format.h>

#include "real_server.h"

namespace gk::sdk {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testkit::At;

class RecordLife : public RealServer {};
INSTANTIATE_TEST_SUITE_P(Links, RecordLife, testing::Values(0, 1), EncryptionName);

TEST_P(RecordLife, OfAUser) {
    client.AddGroup(7, "Kitchen");
    const auto user = client->get_UserInfo();
    user->put_UserID(user->get_GetValidUserID("1"));
    user->put_UserName("Zoë");
    user->put_GroupID(7);
    user->put_Privilege(kUserPrivilege);
    user->put_AuthType(AuthType::FingerprintOrCard);
    user->put_RFCardID(4711);
    user->put_RegistDate(At(2020, 1, 1));
    user->put_ExpireDate(At(2999, 1, 1));
    const std::string fir = testkit::EnrolledText({1, 2});
    user->put_FIR(fir);
    ASSERT_EQ(user->RegisterUserInfo(), kOk);
    EXPECT_NE(user->RegisterUserInfo(), kOk);

    const auto stored = client->get_UserInfo();
    ASSERT_EQ(stored->GetUserInfo("0002"), kOk);
    ASSERT_EQ(stored->GetUserFPData("0002"), kOk);
    EXPECT_EQ(stored->get_UserName(), "Zoë");
    EXPECT_EQ(stored->get_FIR(), fir);
    bool unique = true;
    ASSERT_EQ(stored->CheckEnrollFP("0003", fir, unique), kOk);
    EXPECT_FALSE(unique);

    stored->put_Department("Pastry");
    ASSERT_EQ(stored->UpdateUserInfo("0002"), kOk);
    ASSERT_EQ(stored->UpdateUserFPData("0002", ""), kOk);
    ASSERT_EQ(stored->UpdateAPBStatus("0002", 1), kOk);
    stored->put_ListType(UserListType::FullRecords);
    ASSERT_EQ(stored->GetUserList(0, stored->get_UserCount()), kOk);
    ASSERT_THAT(Each(*stored, &CUserList::get_Department), ElementsAre("", "Pastry"));
    EXPECT_EQ(stored->Rows()[1].get_AuthType(), AuthType::FingerprintOrCard);
    EXPECT_EQ(stored->Rows()[1].get_FIR(), "");
    EXPECT_EQ(stored->Rows()[1].get_ApbStatus(), 1);

    ReplaceFile(File("finger"), "abcdef and more");
    ASSERT_EQ(stored->SetUserFPImage("0002", 1, 3, 2, File("finger")), kOk);
    ASSERT_EQ(stored->GetUserFPImage("0002", 1, ImageFormat::Raw, File("copy")), kOk);
    EXPECT_EQ(ReadFile(File("copy")), "abcdef");
    EXPECT_EQ(stored->get_ImageWidth(), 3);

    ASSERT_EQ(stored->DeleteUserInfoSE(true, 1), kOk);
    ASSERT_EQ(stored->DeleteUserInfoInPriv("0002", kUserPrivilege), kOk);
    ASSERT_EQ(stored->DeleteUserInfoSE(false, 1), kOk);
    EXPECT_FALSE(stored->get_CheckUserExist("0002"));
    EXPECT_TRUE(stored->get_CheckUserExist("0001"));
    EXPECT_EQ(stored->GetUserInfo("0002"), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(stored->get_UserName(), "");
}

TEST_P(RecordLife, OfAGroup) {
    client.AddGroup(7, "Kitchen");
    client.AddGroup(3, "Yard");
    client.AddUser({.id = "0002", .password = "1", .group = 7});
    const auto group = client->get_GroupInfo();
    ASSERT_EQ(group->GetGroupInfo(7), kOk);
    group->put_Description("Ground floor");
    ASSERT_EQ(group->UpdateGroupInfo(7), kOk);

    group->put_SortKey(GroupSortKey::Name);
    ASSERT_EQ(group->GetGroupList(0, 10), kOk);
    EXPECT_THAT(Each(*group, &CGroupList::get_GroupID), ElementsAre(7, 3));
    EXPECT_THAT(Each(*group, &CGroupList::get_Description), ElementsAre("Ground floor", ""));

    EXPECT_EQ(group->DeleteGroupInfo(7), GKDBSVR_ERR_USER_EXIST);
    ASSERT_EQ(group->DeleteGroupInfo(7, true), kOk);
    EXPECT_EQ(group->get_GroupCount(), 1);
    EXPECT_EQ(group->GetGroupInfo(7), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(group->get_GroupName(), "Kitchen");
}

TEST_P(RecordLife, OfAPrivilegeAndItsScope) {
    const std::int32_t id = client.AddPrivilege({.name = "Porter", .user = 0x8});
    client.AddUser({.id = "0002", .password = "22", .privilege = id});
    client.AddUser({.id = "0003", .password = "33"});
    client.AddTerminal(4, "Gate");
    const auto privilege = client->get_PrivInfo();
    ASSERT_EQ(privilege->GetPrivInfo(id), kOk);
    privilege->put_Node_Function(0x8);
    ASSERT_EQ(privilege->UpdatePrivInfo(), kOk);
    ASSERT_EQ(client->GetUserPrivilege(id), kOk);
    client->put_PrivName("Night porter");
    ASSERT_EQ(client->UpdateUserPrivilege(id), kOk);
    ASSERT_EQ(privilege->GetPrivList(0, privilege->get_PrivCount()), kOk);
    EXPECT_THAT(Each(*privilege, &CPrivList::get_PrivName), Contains("Night porter"));

    ASSERT_EQ(privilege->AddUserToPrivUser(id, "0003"), kOk);
    ASSERT_EQ(privilege->AddNodeToPrivNode(id, 4), kOk);
    EXPECT_EQ(privilege->get_ResultTotalCount(), 1);
    const testkit::CSiteClient porter(site, "0002", "22");
    const auto users = porter->get_UserInfo();
    users->put_PrivID(porter->get_nLoginPrivID());
    users->put_SearchType(UserSearch::InScope);
    ASSERT_EQ(users->GetUserList(0, 10), kOk);
    EXPECT_THAT(Each(*users, &CUserList::get_UserID), ElementsAre("0003"));
    EXPECT_EQ(porter->get_NodeInfo()->GetNodeInfo(4, NodeInfoType::Basic), kOk);
    EXPECT_EQ(users->DeleteUserInfo("0003"), GKPVAPI_ERROR_NOPRIVILEGE);

    EXPECT_EQ(privilege->DeletePrivInfo(id), GKDBSVR_ERR_PRIVSCOPE_EXIST);
    ASSERT_EQ(privilege->RemoveUserFromPrivUser(id, "0003"), kOk);
    ASSERT_EQ(privilege->RemoveNodeFromPrivNode(id, 4), kOk);
    EXPECT_EQ(privilege->DeletePrivInfo(id), kOk);
    EXPECT_EQ(privilege->DeletePrivInfo(id, true), GKDBSVR_ERR_NODATA_DELETED) << "it has gone already";
}

TEST_P(RecordLife, OfAZone) {
    client.AddZone(5, "Store");
    const auto zone = client->get_ApbZoneInfo();
    ASSERT_EQ(zone->GetApbZoneInfo(5), kOk);
    zone->put_ZoneName(zone->get_ZoneName() + " room");
    ASSERT_EQ(zone->UpdateApbZoneInfo(5), kOk);
    const std::int32_t count = zone->get_ApbZoneCount();
    ASSERT_EQ(zone->GetApbZoneList(0, count), kOk);
    EXPECT_EQ(zone->Rows().back().get_ZoneID(), 5);
    EXPECT_EQ(zone->Rows().back().get_ZoneName(), "Store room");

    EXPECT_EQ(zone->DeleteApbZoneInfo(kDefaultZone), GKDBSVR_ERR_ZONE_RESERVED);
    ASSERT_EQ(zone->DeleteApbZoneInfo(5), kOk);
    EXPECT_EQ(zone->get_ApbZoneCount(), count - 1);
}

TEST_P(RecordLife, OfAMessage) {
    client.AddMessage("0001", At(2030, 5, 1), "Hello!");
    client.AddMessage("0001", At(2030, 5, 2), "Again");
    const auto message = client->get_MessageInfo();
    message->put_UserID("0001");
    message->put_TargetDate(At(2030, 5, 1));
    message->put_MessageLine3("Room-7");
    EXPECT_EQ(message->RegisterCustomMessage(), GKPVAPI_ERROR_MESSAGEDATEEXIST);
    ASSERT_EQ(message->UpdateCustomMessage(), kOk);

    message->put_SearchType(MessageSearch::UserId);
    message->put_SearchKeyword("0001");
    message->put_SortKey(MessageSortKey::TargetDate);
    ASSERT_EQ(message->GetMessageList(0, 10), kOk);
    EXPECT_THAT(Each(*message, &CMessageList::get_MessageLine1), ElementsAre("", "Again"));
    EXPECT_THAT(Each(*message, &CMessageList::get_MessageLine3), ElementsAre("Room-7", ""));

    ASSERT_EQ(message->DeleteMessageInfo("0001", "2030-05-02"), kOk);
    EXPECT_EQ(message->get_MessageCount(), 1);
    ASSERT_EQ(message->DeleteMessageInfo("0001", nullptr), kOk);
    EXPECT_EQ(message->get_MessageCount(), 0);
}

TEST_P(RecordLife, OfAnAccessFromTheDoorToTheMonitorAndThroughTheLog) {
    site.AddUser({.id = "0002", .name = "Ada", .card = 4711, .links = {{3, testkit::kLinked}}});
    testkit::CVirtualTerminal& door = site.AddTerminal({.node = 3});
    ASSERT_EQ(client->StartRealtimeEvent(), kOk);
    ASSERT_EQ(door.UploadAccess("0002", AuthRequestKind::Card), kOk);
    ASSERT_TRUE(client.RunUntil([&] { return !client.Events().logins.empty(); }));
    EXPECT_EQ(client.Events().logins[0].userName, "Ada");
    EXPECT_EQ(client.Events().logins[0].nodeId, 3);
    ASSERT_EQ(client->StopRealtimeEvent(), kOk);

    const auto log = client->get_LoginEventLog();
    log->put_SearchFromDate(At(2000, 1, 1));
    log->put_SearchToDate(At(2999, 1, 1));
    log->put_ListType(LoginLogListType::WithTerminal);
    ASSERT_EQ(log->GetLoginLogList(0, log->get_LoginLogCount()), kOk);
    ASSERT_THAT(Each(*log, &CLoginEventLogList::get_NodeName), ElementsAre("Door 3"));
    const Path exported = site.Home().Folder("textlogs") / "export.txt";
    ASSERT_EQ(log->SaveTextLog(exported.string(), false), kOk);
    EXPECT_THAT(ReadFile(exported).value(), HasSubstr("0002"));
    EXPECT_TRUE(client.Events().progress.at(0).start);

    log->put_ListType(LoginLogListType::WithChecked);
    ASSERT_EQ(log->GetLoginLogListAfterChecked(0, 5, 1), kOk);
    ASSERT_EQ(log->GetLoginEventLog(log->Rows().at(0).get_index()), kOk);
    EXPECT_EQ(log->get_Checked(), 1);
    EXPECT_EQ(log->get_AuthType(), 4);

    ASSERT_EQ(log->DeleteLoginEventLog(log->get_SearchFromDate(), log->get_SearchToDate()), kOk);
    EXPECT_NE(log->GetLoginEventLog(log->get_index()), kOk);
    EXPECT_EQ(log->get_UserID(), "");
}

TEST_P(RecordLife, OfASystemEvent) {
    ASSERT_EQ(client->GetSystemOption(), kOk);
    client->put_SLogFilter(static_cast<std::uint32_t>(LogKind::GroupManagement));
    ASSERT_EQ(client->SetSystemOption(), kOk);
    const auto log = client->get_SystemEventLog();
    log->put_SearchFromDate(At(2000, 1, 1));
    log->put_SearchToDate(At(2999, 1, 1));
    ASSERT_EQ(log->DeleteSystemEventLog(log->get_SearchFromDate(), log->get_SearchToDate()), kOk);

    client.AddGroup(7, "Kitchen");
    log->put_SearchCategory(SystemCategory::User);
    ASSERT_EQ(log->GetSystemLogList(0, log->get_SystemLogCount()), kOk);
    ASSERT_THAT(Each(*log, &CSystemEventLogList::get_Action), ElementsAre(SystemAction::GroupRegistered));
    ASSERT_EQ(log->GetSystemEventLog(log->Rows()[0].get_index()), kOk);
    EXPECT_EQ(log->get_Detail(), "(GroupID:7)");
    EXPECT_EQ(log->get_UserID(), "0001");
}

TEST_P(RecordLife, OfALongListInChunksAndOfTheServerItself) {
    std::vector<testkit::UserSeed> seeds;
    for (int id = 2; id <= 90; ++id) {
        seeds.push_back({.id = fmt::format("{:04}", id)});
    }
    site.AddUsers(seeds);
    client->put_ChunkSize(1);  // Nine rows, so that the list ends exactly with a chunk.
    const auto users = client->get_UserInfo();
    ASSERT_EQ(users->GetUserList(0, 1000), kOk);
    ASSERT_EQ(users->get_Count(), 90);
    for (const CUserList& user : *users) {
        EXPECT_EQ(user.get_UserID(), fmt::format("{:04}", user.get_ListIndex()));
    }

    const Path backup = site.Home().Folder("backups") / "backup.db";
    ASSERT_EQ(client->ManualBackup(backup.string()), kOk);
    EXPECT_TRUE(exists(backup));

    site.Stop();
    EXPECT_TRUE(client.RunUntil([&] { return client.Events().disconnects == 1; }));
}

}  // namespace
}  // namespace gk::sdk
