#include "platform/process.h"
#include "real_server.h"

namespace gk::sdk {
namespace {

using testkit::CSite;
using testkit::Eventually;

TEST(FirstRun, SetsLongerIdsAndTheAdministratorWhoThenLogsInOnANewConnection) {
    const CSite site;
    testkit::CTestClient wizard(site.Home());
    ASSERT_EQ(wizard.Connect(site.ConsolePort()), GKSERVER_ERROR_USERNOTFOUND);
    ASSERT_EQ(wizard->GetSystemOption(), kOk);
    wizard->put_UserIDLen(8);
    wizard->put_LogAge(90);
    ASSERT_EQ(wizard->SetSystemOption(), kOk);

    const auto manager = wizard->get_UserInfo();
    manager->put_UserID("00000001");
    manager->put_Privilege(kAdminPrivilege);
    manager->put_AuthType(AuthType::Password);
    manager->put_Password("4711");
    manager->put_RegistDate(testkit::At(2000, 1, 1));
    manager->put_ExpireDate(testkit::At(9999, 12, 31));
    ASSERT_EQ(manager->RegisterUserInfo(), kOk);

    testkit::CTestClient console(site.Home());
    ASSERT_EQ(console.Connect(site.ConsolePort()), kOk);
    ASSERT_EQ(console->GetSystemOption(), kOk);
    EXPECT_EQ(console->get_UserIDLen(), 8);
    EXPECT_EQ(console->get_LogAge(), 0);

    EXPECT_EQ(console->CheckAdmin("00000002", "4711", CredentialKind::Password), GKSERVER_ERROR_NOUSER);
    EXPECT_EQ(console->CheckAdmin("00000001", "4712", CredentialKind::Password), kOk);
    EXPECT_EQ(console->get_AdminLogin(), 0);
    EXPECT_EQ(console->get_UserInfo()->GetUserInfo("00000001"), GKPVAPI_ERROR_CHECKLOGINFAIL);

    ASSERT_EQ(console->CheckAdmin("00000001", "4711", CredentialKind::Password), kOk);
    EXPECT_NE(console->get_AdminLogin(), 0);
    ASSERT_EQ(console->GetSystemOption(), kOk);
    EXPECT_EQ(console->get_LogAge(), 90);
    EXPECT_EQ(console->get_UserInfo()->get_GetValidUserID("1"), "00000002");
}

TEST(Example, ListsTheUsersAndShowsADecision) {
    CSite site;
    site.AddManager();
    site.AddUser({.id = "0002", .name = "Ada", .card = 4711, .links = {{3, testkit::kLinked}}});
    testkit::CVirtualTerminal& door = site.AddTerminal({.node = 3});

    const Path output = site.Home().File("output");
    CProcess example = CProcess::Start({.program = ProgramFolder() / "sdk_example",
                                        .input = fmt::format("127.0.0.1 {} 0001 1234", site.ConsolePort()),
                                        .output = output});
    ASSERT_TRUE(
        Eventually([&] { return !example.IsRunning() || ReadFile(output).value_or("").ends_with("Watching\n"); }));
    EXPECT_EQ(door.UploadAccess("0002", AuthRequestKind::Card), kOk);

    ASSERT_TRUE(example.Wait(testkit::kPatience));
    EXPECT_EQ(example.ExitCode(), 0);
    EXPECT_EQ(ReadFile(output).value(), "0002 Ada\n0001 Manager\nWatching\nAda at door 3\n");
}

}  // namespace
}  // namespace gk::sdk
