// The privilege view, its wizard and its sheet, against the real server and virtual terminals.

#include <QCheckBox>
#include <QGroupBox>
#include <QTreeWidget>

#include "console/privileges/priv_info_sheet.h"
#include "console/privileges/priv_wizard.h"
#include "console/privileges/priv_wizard_pages.h"
#include "console/shared/membership_picker.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// A privilege's masks as stored: system, user, group, terminal, log.
using Masks = std::array<std::uint32_t, 5>;

class PrivilegeScreens : public CScreenTest {
protected:
    /// Terminals 3 and 4; users 0002 and 0003.
    PrivilegeScreens() {
        m_site.AddTerminal({.node = 3});
        m_site.AddTerminal({.node = 4});
        m_site.AddUser({.id = "0002"});
        m_site.AddUser({.id = "0003"});
    }

    Masks Stored(std::int32_t privilege) {
        const auto stored = m_manager->get_PrivInfo();
        EXPECT_EQ(stored->GetPrivInfo(privilege), kOk);
        return {stored->get_System_Function(), stored->get_User_Function(), stored->get_Group_Function(),
                stored->get_Node_Function(), stored->get_Log_Function()};
    }

    static void Tick(const QWidget& form, const QString& right) { Click(form, right); }

    static QString IconName(const QAbstractItemView& list, int row) {
        return list.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().name();
    }

    static void SelectPage(QWidget& sheet, const QString& caption) {
        auto& tree = Find<QTreeWidget>(sheet);
        tree.setCurrentItem(tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    }

    void InProperties(std::int32_t privilege, const std::function<void(CPrivInfoSheet&)>& script) {
        ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(privilege));
        In<CPrivInfoSheet>("Properties...", script);
    }

    CSiteClient m_manager{m_site};
};

TEST_F(PrivilegeScreens, TheWizardRegistersTheRightsThatTheClickTickedAndTheScope) {
    const auto& privileges = Open("Privilege Management", {.edition = 2});
    std::int32_t privilege = 0;
    In<CPrivWizard>("Enroll Privilege...", [&](CPrivWizard& wizard) {
        privilege = FieldText(wizard, "Privilege ID").toInt();
        ExpectRefusal(wizard, "Next >", "Please input privilege name.");
        Fill(wizard, "Privilege Name", "Desk");
        // Ticked by the rule of "Add Group Information", "Update User Information" applies none of its own.
        Tick(wizard, "Add Group Information");
        EXPECT_TRUE(Button(wizard, "Update User Information").isChecked());
        EXPECT_FALSE(Button(wizard, "Terminal User Management").isChecked());
        Tick(wizard, "Add Group Information");
        Tick(wizard, "Update User Information");
        Tick(wizard, "Get User Information");
        Tick(wizard, "Get Group Information");
        // Held by what needs it.
        Tick(wizard, "Add User Information");
        Tick(wizard, "Get Group Information");
        EXPECT_TRUE(Button(wizard, "Get Group Information").isChecked());
        SaveScreenshot(wizard, "privilege_wizard_1");

        Click(wizard, "Next >");
        EXPECT_THAT(ColumnTexts(Candidates(wizard), 0), ElementsAre("3", "4"));
        Add(wizard, 3);
        // The terminals' buttons follow the list that has the keyboard, the users' buttons stay enabled.
        EXPECT_FALSE(Button(wizard, "Delete").isEnabled());
        SaveScreenshot(wizard, "privilege_wizard_2");
        Click(wizard, "Next >");
        EXPECT_THAT(ColumnTexts(Candidates(wizard), 0), ElementsAre("****", "****"));
        Add(wizard, "0003");
        // Coming back to the users starts them afresh.
        Click(wizard, "< Back");
        Click(wizard, "Next >");
        EXPECT_THAT(ColumnTexts(Chosen(wizard), 0), IsEmpty());
        EXPECT_EQ(Candidates(wizard).model()->rowCount(), 2);
        // A list that gains the keyboard selects nothing of its own accord here.
        for (ui::CReportListCtrl* list : {&Chosen(wizard), &Candidates(wizard)}) {
            list->setFocus();
            ASSERT_TRUE(list->hasFocus());
        }
        EXPECT_FALSE(Candidates(wizard).selectionModel()->hasSelection());
        Add(wizard, "0002");
        EXPECT_TRUE(Button(wizard, "Delete").isEnabled());
        Chosen(wizard).setFocus();
        EXPECT_TRUE(Button(wizard, "Add").isEnabled());
        SaveScreenshot(wizard, "privilege_wizard_3");
        const auto nodes = WillEndWith("1 / 1");
        Click(wizard, "Create");
        EXPECT_THAT(ColumnTexts(privileges, 1), Contains("Desk"));
        EXPECT_NE(FieldText(wizard, "Privilege ID").toInt(), privilege);
    });

    EXPECT_EQ(Stored(privilege), (Masks{0, 0x9, 0x8, 0x18, 0}));
    m_manager.AddUser({.id = "0009", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    const auto& users = Open("User Management", {}, "0009");
    EXPECT_EQ(users.model()->rowCount(), 1);
    EXPECT_TRUE(m_console->Context().views.Current()->List().SelectId("0002"));
    // The terminals that he may give users.
    const auto nodes = LoadNodeList(m_console->Context(), NodeLayout::Candidates);
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 1);
    EXPECT_EQ(nodes->front().id, 3);
}

// Create is the wizard's default button, but Enter on the chooser's button is meant for that button.
TEST_F(PrivilegeScreens, EnterOnAddMovesTheTerminalAndCreatesNothing) {
    const auto& privileges = Open("Privilege Management");
    In<CPrivWizard>("Enroll Privilege...", [&](CPrivWizard& wizard) {
        Fill(wizard, "Privilege Name", "Desk");
        Click(wizard, "Next >");
        ASSERT_TRUE(Candidates(wizard).SelectId(3));
        auto& add = Button(wizard, "Add");
        add.setFocus();
        Press(add, Qt::Key_Return);
        EXPECT_THAT(ColumnTexts(Chosen(wizard), 0), ElementsAre("3"));
        EXPECT_THAT(ColumnTexts(privileges, 1), testing::Not(Contains("Desk")));
        wizard.reject();
    });
}

TEST_F(PrivilegeScreens, TheSheetSendsOnlyRealChangesAndKeepsTheSystemMask) {
    const std::int32_t privilege = m_manager.AddPrivilege({.name = "Desk", .system = 1, .user = 0x8, .log = 0x2});
    ASSERT_EQ(m_manager->get_PrivInfo()->AddUserToPrivUser(privilege, "0002"), kOk);
    const auto& privileges = Open("Privilege Management", {.edition = 2});

    InProperties(privilege, [&](CPrivInfoSheet& sheet) {
        // The sheet words these boxes in its own way.
        QStringList groups;
        for (const QGroupBox* group : sheet.findChildren<QGroupBox*>()) {
            if (group->isVisible()) groups.append(group->title());
        }
        EXPECT_THAT(groups, testing::IsSupersetOf({"Node Information", "Log Information"}));
        EXPECT_THAT(groups, testing::Not(Contains("Terminal Information")));
        EXPECT_TRUE(Button(sheet, "Add Node Information").isVisible());
        Tick(sheet, "Get authentication log list");
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());
        Tick(sheet, "Get authentication log list");
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        Fill(sheet, "Privilege Name", "Front");
        Tick(sheet, "Get system log list");
        SaveScreenshot(sheet, "privilege_sheet_1");
        Click(sheet, "Apply");
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        EXPECT_THAT(ColumnTexts(privileges, 1), Contains("Front"));

        SelectPage(sheet, "User List");
        const auto& users = Find<ui::CReportListCtrl>(*sheet.CurrentPage());
        EXPECT_THAT(ColumnTexts(users, 0), ElementsAre("****"));
        // Each user's own picture, though the scope's rows carry no expiry date.
        EXPECT_EQ(IconName(users, 0), "user");
        const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
            EXPECT_THAT(ColumnTexts(Candidates(dialog), 0), ElementsAre("****"));
            EXPECT_EQ(IconName(Candidates(dialog), 0), "user");
            Add(dialog, "0003");
            Click(dialog, "OK");
        });
        Click(*sheet.CurrentPage(), "Change...");
        SaveScreenshot(sheet, "privilege_sheet_2");
        const auto end = WillEndWith("1 / 1");
        Click(sheet, "OK");
    });

    EXPECT_EQ(Stored(privilege), (Masks{1, 0x8, 0, 0, 0}));
    m_manager.AddUser({.id = "0009", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    Open("User Management", {}, "0009");
    EXPECT_EQ(m_console->Context().views.Current()->List().model()->rowCount(), 2);
}

// A manager may put any ordinary user or visitor into a scope. An operator bound to a scope is offered only those of
// his own, since the server takes neither an operator nor a user outside it from him.
TEST_F(PrivilegeScreens, AScopedOperatorIsOfferedOnlyTheOrdinaryUsersOfHisOwnScope) {
    const std::int32_t privilege = m_manager.AddPrivilege({.name = "Desk", .user = 0x8});
    m_manager.AddUser({.id = "0008", .password = "8888", .privilege = privilege});
    m_manager.AddUser({.id = "0009", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    for (const char* user : {"0002", "0008", "0009"}) {
        ASSERT_EQ(m_manager->get_PrivInfo()->AddUserToPrivUser(privilege, user), kOk) << user;
    }
    const auto candidates = [&] {
        std::vector<QString> ids;
        for (const UserRow& user : LoadScopeUserCandidates(m_console->Context()).value_or(std::vector<UserRow>{})) {
            ids.push_back(user.id);
        }
        return ids;
    };

    Open("User Management");
    EXPECT_THAT(candidates(), ElementsAre("0002", "0003"));
    Open("User Management", {}, "0009");
    EXPECT_THAT(candidates(), ElementsAre("0002"));
}

TEST_F(PrivilegeScreens, ARefusedScopeRemovalLeavesTheTerminalInTheScope) {
    const std::int32_t privilege = m_manager.AddPrivilege({.name = "Desk", .terminal = 0x8});
    for (NodeId node : {3, 4}) {
        ASSERT_EQ(m_manager->get_PrivInfo()->AddNodeToPrivNode(privilege, node), kOk);
    }
    Open("Privilege Management");

    InProperties(privilege, [&](CPrivInfoSheet& sheet) {
        SelectPage(sheet, "Terminal List");
        QWidget& page = *sheet.CurrentPage();
        const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
            Chosen(dialog).setFocus();
            ASSERT_TRUE(Chosen(dialog).SelectId(3));
            Click(dialog, "Delete");
            Click(dialog, "OK");
        });
        Click(page, "Change...");
        EXPECT_THAT(ColumnTexts(Find<ui::CReportListCtrl>(page), 0), ElementsAre("4"));
        m_site.ExecuteSql(
            "CREATE TRIGGER refuse BEFORE DELETE ON HVGK_PRIVTERMINAL BEGIN SELECT RAISE(ABORT, 'no'); END");
        {
            // Even a lone refused change is asked about; ignoring it still counts it as failed.
            const auto question = WillConfirm("Do you want to ignore the error and continue?", "&Yes");
            const auto end = WillEndWith("0 / 1", "1 / 0");
            Click(sheet, "Apply");
        }
        EXPECT_THAT(ColumnTexts(Find<ui::CReportListCtrl>(page), 0), ElementsAre("3", "4"));
        Click(sheet, "Cancel");
    });

    const auto scope =
        LoadNodeList(m_console->Context(), NodeLayout::Listed,
                     {.query = {.search = NodeSearch::InScopeOf, .keyword = QString::number(privilege)}});
    ASSERT_TRUE(scope);
    EXPECT_EQ(scope->size(), 2);
}

}  // namespace
}  // namespace gk::console
