// Deleting privileges, against the real server.

#include "console/privileges/delete_privileges.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

class Privileges : public CScreenTest {
protected:
    Privileges() { Open("User Management"); }

    bool Exists(std::int32_t privilege) { return m_manager->get_PrivInfo()->GetPrivInfo(privilege) == kOk; }

    CSiteClient m_manager{m_site};
};

TEST_F(Privileges, OneWithMembersIsDeletedOnlyAfterAYesAndTheBuiltInOnesNever) {
    const std::int32_t empty = m_manager.AddPrivilege({.name = "Desk"});
    const std::int32_t staffed = m_manager.AddPrivilege({.name = "Night"});
    m_manager.AddUser({.id = "0002"});
    ASSERT_EQ(m_manager->get_PrivInfo()->AddUserToPrivUser(staffed, "0002"), kOk);

    std::vector<std::int32_t> deleted;
    const auto remove = [&](const QVariantList& ids) {
        CBatchJobDlg::Run(
            m_console->Context(),
            DeletePrivileges(m_console->Context(), ids, [&](std::int32_t privilege) { deleted.push_back(privilege); }),
            &Frame());
    };
    {
        const auto no = WillConfirm(QString("(Privilege ID: %1)\n\nDo you want to continue?").arg(staffed), "No");
        const auto end = WillEndWith("1 / 2");
        remove({kAdminPrivilege, empty, staffed});
    }
    EXPECT_THAT(deleted, ElementsAre(empty));
    EXPECT_TRUE(Exists(staffed) && Exists(kAdminPrivilege));

    {
        Messages().WillAnswer(ui::Answer::Yes);
        const auto end = WillEndWith("1 / 1");
        remove({staffed});
    }
    EXPECT_TRUE(Messages().Take().value(0).contains("includes some user or terminal information"));
    EXPECT_THAT(deleted, ElementsAre(empty, staffed));
    EXPECT_FALSE(Exists(staffed));
}

}  // namespace
}  // namespace gk::console
