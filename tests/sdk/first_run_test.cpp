#include "example_run.h"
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
    ExpectTheExampleToWork(ProgramFolder() / "sdk_example");
}

}  // namespace
}  // namespace gk::sdk
