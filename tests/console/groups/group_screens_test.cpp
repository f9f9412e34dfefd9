// The group view, its wizard and its sheet, against the real server.

#include <QTreeWidget>

#include "console/groups/group_info_sheet.h"
#include "console/groups/group_wizard.h"
#include "console/shared/membership_picker.h"
#include "console/shell/frame/views.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

const QString kManager = QString::fromUtf8(CSite::kManagerId);

class GroupScreens : public CScreenTest {
protected:
    /// Group 10; users 0002, 0003 and 0004 in none.
    GroupScreens() {
        m_site.AddGroup(10, "Day");
        for (const char* id : {"0002", "0003", "0004"}) {
            m_site.AddUser({.id = id});
        }
    }

    std::int32_t GroupOf(const std::string& userId) {
        const auto user = m_manager->get_UserInfo();
        EXPECT_EQ(user->GetUserInfo(userId), kOk);
        return user->get_GroupID();
    }

    /// What the user view shows in its group column, after it has been on show.
    QString ListedGroupOf(const QString& userId) {
        const ui::CReportListCtrl& users = m_console->Context().views.Find(ViewId::Users)->List();
        return RowTexts(users, users.model()->match(users.model()->index(0, 0), Qt::DisplayRole, userId).value(0).row())
            .value(3);
    }

    /// Opens the group's sheet from the group view.
    void InProperties(std::int32_t group, const std::function<void(CGroupInfoSheet&)>& script) {
        ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(group));
        In<CGroupInfoSheet>("Properties...", script);
    }

    static void SelectPage(QWidget& sheet, const QString& caption) {
        auto& tree = Find<QTreeWidget>(sheet);
        tree.setCurrentItem(tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    }

    CSiteClient m_manager{m_site};
};

TEST_F(GroupScreens, TheWizardRefusesATakenNumberAndPutsTheChosenUsersIntoTheNewGroup) {
    // The user view, whose rows must follow the users into their groups.
    Open("User Management");
    const auto& groups = m_console->Open("Group Management");
    In<CGroupWizard>("Enroll Group...", [&](CGroupWizard& wizard) {
        Fill(wizard, "Group ID: (1-9999)", "0");
        EXPECT_EQ(FieldText(wizard, "Group ID: (1-9999)"), "");
        ExpectRefusal(wizard, "Next >", "Please enter group id.");
        Fill(wizard, "Group ID: (1-9999)", "10");
        ExpectRefusal(wizard, "Next >", "Please enter group name.");
        Fill(wizard, "Group name", "\"Night\"");
        SaveScreenshot(wizard, "group_wizard_1");
        ExpectRefusal(wizard, "Next >", "The group already exists. Please enter another group id.");

        Fill(wizard, "Group ID: (1-9999)", "5");
        Click(wizard, "Next >");
        Add(wizard, "0002");
        Add(wizard, "0003");
        SaveScreenshot(wizard, "group_wizard_2");
        {
            const auto end = WillEndWith("2 / 2");
            Click(wizard, "Create");
        }
        EXPECT_EQ(FieldText(wizard, "Group ID: (1-9999)"), "");

        Fill(wizard, "Group ID: (1-9999)", "13");
        Fill(wizard, "Group name", "Late");
        Click(wizard, "Next >");
        EXPECT_THAT(ColumnTexts(Candidates(wizard), 0), ElementsAre(kManager, "0004"));
        EXPECT_THAT(ColumnTexts(Chosen(wizard), 0), IsEmpty());
    });

    EXPECT_EQ(GroupOf("0002"), 5);
    EXPECT_EQ(GroupOf("0003"), 5);
    EXPECT_EQ(ListedGroupOf("0003"), "5");
    // The new group comes last, below group 10, though the list is sorted by number.
    EXPECT_THAT(RowTexts(groups, 1), ElementsAre("5", "Night", ""));
    EXPECT_THAT(groups.SelectedIds(), ElementsAre(5));
}

TEST_F(GroupScreens, TheSheetSendsTheMembersChangesAsOneJobAndNeedsAName) {
    { m_manager.AddGroup(12, "Night"); }
    for (const std::string id : {"0002", "0003"}) {
        const auto user = m_manager->get_UserInfo();
        ASSERT_EQ(user->GetUserInfo(id), kOk);
        user->put_GroupID(12);
        ASSERT_EQ(user->UpdateUserInfo(id), kOk);
    }
    // The user view, whose rows must follow the users into their groups.
    Open("User Management");
    const auto& groups = m_console->Open("Group Management");

    InProperties(12, [&](CGroupInfoSheet& sheet) {
        EXPECT_TRUE(Field<QLineEdit>(sheet, "Group ID").isReadOnly());
        Fill(sheet, "Group name", "");
        ExpectRefusal(sheet, "Apply", "Please enter group name.");
        const auto stored = m_manager->get_GroupInfo();
        ASSERT_EQ(stored->GetGroupInfo(12), kOk);
        EXPECT_EQ(stored->get_GroupName(), "Night");
        Fill(sheet, "Group name", "Nights");
        SaveScreenshot(sheet, "group_sheet_1");

        SelectPage(sheet, "User List");
        EXPECT_EQ(FieldText(sheet, "No: "), "2");
        const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
            EXPECT_THAT(ColumnTexts(Candidates(dialog), 0), ElementsAre(kManager, "0004"));
            Chosen(dialog).setFocus();
            ASSERT_TRUE(Chosen(dialog).SelectId("0002"));
            Click(dialog, "Delete");
            Add(dialog, "0004");
            SaveScreenshot(dialog, "group_picker");
            Click(dialog, "OK");
        });
        Click(sheet, "Change...");
        SaveScreenshot(sheet, "group_sheet_2");
        const auto end = WillEndWith("2 / 2");
        Click(sheet, "OK");
    });

    EXPECT_EQ(GroupOf("0002"), 0);
    EXPECT_EQ(GroupOf("0003"), 12);
    EXPECT_EQ(GroupOf("0004"), 12);
    EXPECT_THAT(RowTexts(groups, 1), ElementsAre("12", "Nights", ""));
    EXPECT_EQ(ListedGroupOf("0002"), "No Group");
    EXPECT_EQ(ListedGroupOf("0004"), "12");
}

TEST_F(GroupScreens, ARefusedUpdateKeepsTheSheetOpenForAnotherTryAndStillSendsTheMembers) {
    {
        // He may change users but not groups.
        CSiteClient manager(m_site);
        const std::int32_t clerk = manager.AddPrivilege(
            {.user = static_cast<std::uint32_t>(Right::View) | static_cast<std::uint32_t>(Right::Edit),
             .group = static_cast<std::uint32_t>(Right::View)});
        ASSERT_EQ(manager->get_PrivInfo()->AddUserToPrivUser(clerk, "0002"), kOk);
        manager.AddUser({.id = "0009", .password = std::string(CSite::kManagerPassword), .privilege = clerk});
    }
    Open("Group Management", {}, "0009");

    InProperties(10, [&](CGroupInfoSheet& sheet) {
        Fill(sheet, "Group name", "Night");
        SelectPage(sheet, "User List");
        const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
            Add(dialog, "0002");
            Click(dialog, "OK");
        });
        Click(*sheet.CurrentPage(), "Change...");
        {
            const auto end = WillEndWith("1 / 1");
            Click(sheet, "OK");
        }
        const QStringList shown = Messages().Take();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_THAT(shown.front().toStdString(),
                    testing::HasSubstr("you don't have the privilege about this function."));
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());
    });
    const auto stored = m_manager->get_GroupInfo();
    ASSERT_EQ(stored->GetGroupInfo(10), kOk);
    EXPECT_EQ(stored->get_GroupName(), "Day");
    EXPECT_EQ(GroupOf("0002"), 10);
}

}  // namespace
}  // namespace gk::console
