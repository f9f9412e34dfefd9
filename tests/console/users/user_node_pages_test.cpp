// A user's registered and stored terminals in his properties, against the real server and virtual terminals.

#include <QTreeWidget>

#include "console/shared/membership_page.h"
#include "console/shell/frame/views.h"
#include "console/shell/lists/node_list.h"
#include "console/users/user_info_sheet.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;

/// Terminal ID is the first column on both pages.
constexpr int kIdColumn = 0;
constexpr int kMasterColumn = 3;

CMembershipPageBase& ShowPage(CUserInfoSheet& sheet, const QString& caption) {
    auto& tree = Find<QTreeWidget>(sheet);
    tree.setCurrentItem(tree.findItems(caption, Qt::MatchFixedString | Qt::MatchRecursive).value(0));
    return *static_cast<CMembershipPageBase*>(sheet.CurrentPage());
}

ui::CReportListCtrl& Terminals(const QWidget& page) {
    return Find<ui::CReportListCtrl>(page);
}

/// Runs the page's picker with the script.
void Pick(CMembershipPageBase& page, std::function<void(CMembershipPickerBase&)> script) {
    const auto picker = WhenShown<CMembershipPickerBase>(std::move(script));
    Click(page, "Change");
}

void Remove(CMembershipPickerBase& picker, NodeId node) {
    Chosen(picker).setFocus();
    ASSERT_TRUE(Chosen(picker).SelectId(node));
    Click(picker, "Delete");
}

class UserTerminals : public CScreenTest {
protected:
    UserTerminals() {
        m_site.AddUser(
            {.id = "0002", .password = "4711", .card = 4711, .links = {{3, kSaved}, {4, kLinked}, {5, kSaved}}});
        for (NodeId node : {3, 4, 5}) {
            m_doors[node] = &m_site.AddTerminal({.node = node});
        }
    }

    void InSheet(const std::function<void(CUserInfoSheet&)>& script) {
        Open("User Management");
        ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId("0002"));
        In<CUserInfoSheet>("Properties...", script);
    }

    /// Terminal and master mark of each of his links of the kind, as the server holds them.
    std::map<NodeId, bool> Links(bool saved) {
        const Context& context = m_console->Context();
        const auto rows = LoadNodeList(context, NodeLayout::Listed,
                                       {.query = {.listType = NodeListType::LinkStates,
                                                  .search = saved ? NodeSearch::UserSaved : NodeSearch::UserUnsaved,
                                                  .keyword = "0002"}});
        std::map<NodeId, bool> links;
        for (const NodeRow& row : rows.value()) {
            links[row.id] = row.master;
        }
        return links;
    }

    bool IsMasterAt(NodeId node) {
        const auto user = m_doors[node]->User("0002");
        return user && user->property.level == TerminalUserLevel::Master;
    }

    std::map<NodeId, CVirtualTerminal*> m_doors;
};

TEST_F(UserTerminals, TerminalsMovedBetweenTheListsKeepOrChangeTheirAssignment) {
    InSheet([&](CUserInfoSheet& sheet) {
        CMembershipPageBase& stored = ShowPage(sheet, "Stored user in  teminals");
        EXPECT_THAT(ColumnTexts(Terminals(stored), kIdColumn), ElementsAre("3", "5"));
        EXPECT_EQ(FieldText(stored, "No: "), "2");
        Pick(stored, [](CMembershipPickerBase& picker) {
            Remove(picker, 3);
            Click(picker, "OK");
        });
        CMembershipPageBase& registered = ShowPage(sheet, "Registered user in terminals");
        Pick(registered, [](CMembershipPickerBase& picker) {
            EXPECT_THAT(ColumnTexts(Candidates(picker), kIdColumn), ElementsAre("3"));
            Remove(picker, 4);
            Add(picker, 3);
            Click(picker, "OK");
        });
        ShowPage(sheet, "Stored user in  teminals");
        Pick(stored, [](CMembershipPickerBase& picker) {
            Add(picker, 4);
            MarkAsMaster(picker, 4);
            SaveScreenshot(picker, "user_stored_picker");
            Click(picker, "OK");
        });
        SaveScreenshot(sheet, "user_stored_terminals");
        const auto registering = WillEndWith("2 / 2");
        const auto storing = WillEndWith("2 / 2");
        Click(sheet, "OK");
    });
    EXPECT_THAT(Links(false), ElementsAre(Pair(3, false)));
    EXPECT_THAT(Links(true), ElementsAre(Pair(4, true), Pair(5, false)));
    EXPECT_FALSE(m_doors[3]->User("0002"));
    EXPECT_TRUE(IsMasterAt(4));
    EXPECT_TRUE(m_doors[5]->User("0002"));
}

TEST_F(UserTerminals, ARefusedConversionLeavesTheTerminalStoredOnBothPages) {
    InSheet([&](CUserInfoSheet& sheet) {
        CMembershipPageBase& stored = ShowPage(sheet, "Stored user in  teminals");
        Pick(stored, [](CMembershipPickerBase& picker) {
            Remove(picker, 3);
            Click(picker, "OK");
        });
        CMembershipPageBase& registered = ShowPage(sheet, "Registered user in terminals");
        Pick(registered, [](CMembershipPickerBase& picker) {
            Remove(picker, 4);
            Add(picker, 3);
            Click(picker, "OK");
        });
        m_site.ExecuteSql(
            "CREATE TRIGGER refuse BEFORE UPDATE ON HVGK_TERMINALUSER BEGIN SELECT RAISE(ABORT, 'no'); END");
        {
            const auto question = WillConfirm("Do you want to ignore the error and continue?", "&Yes");
            const auto registering = WillEndWith("1 / 2", "1 / 0");
            const auto storing = WillEndWith("1 / 1");
            Click(sheet, "Apply");
        }
        EXPECT_THAT(ColumnTexts(Terminals(registered), kIdColumn), IsEmpty());
        EXPECT_THAT(ColumnTexts(Terminals(ShowPage(sheet, "Stored user in  teminals")), kIdColumn),
                    ElementsAre("3", "5"));
        Click(sheet, "Cancel");
    });
    EXPECT_TRUE(m_doors[3]->User("0002"));
    EXPECT_THAT(Links(true), ElementsAre(Pair(3, false), Pair(5, false)));
}

TEST_F(UserTerminals, StoredChangesSendMasterMarksBeforeAdditions) {
    CVirtualTerminal& sixth = m_site.AddTerminal({.node = 6});
    InSheet([&](CUserInfoSheet& sheet) {
        CMembershipPageBase& stored = ShowPage(sheet, "Stored user in  teminals");
        ui::CReportListCtrl& list = Terminals(stored);
        ASSERT_TRUE(list.SelectId(3));
        Press(list, Qt::Key_Space);
        Pick(stored, [](CMembershipPickerBase& picker) {
            Remove(picker, 5);
            Add(picker, 6);
            Click(picker, "OK");
        });
        m_site.ExecuteSql(
            "CREATE TRIGGER refuse BEFORE UPDATE ON HVGK_TERMINALUSER BEGIN SELECT RAISE(ABORT, 'no'); END");
        // The removal has gone through; the refused master mark stops the job before the addition.
        const auto question = WillConfirm("Do you want to ignore the error and continue?", "Cancel");
        Click(sheet, "Apply");
        EXPECT_THAT(ColumnTexts(list, kIdColumn), ElementsAre("3"));
        Click(sheet, "Cancel");
    });
    EXPECT_THAT(Links(true), ElementsAre(Pair(3, false)));
    EXPECT_FALSE(m_doors[5]->User("0002"));
    EXPECT_FALSE(sixth.User("0002"));
}

TEST_F(UserTerminals, AFullTerminalFailsAloneAndTheOthersStillStoreTheUser) {
    CVirtualTerminal& sixth = m_site.AddTerminal({.node = 6, .hardwareType = 2});
    CVirtualTerminal& seventh = m_site.AddTerminal({.node = 7});
    std::vector<UserSeed> crowd;
    for (int id = 1000; id < 1400; ++id) {
        crowd.push_back({.id = std::to_string(id), .links = {{6, kSaved}}});
    }
    m_site.AddUsers(crowd);
    InSheet([&](CUserInfoSheet& sheet) {
        Pick(ShowPage(sheet, "Stored user in  teminals"), [](CMembershipPickerBase& picker) {
            Add(picker, 6);
            Add(picker, 7);
            Click(picker, "OK");
        });
        const auto question = WillConfirm("exceeds the maximum user count for the terminal", "&Yes");
        const auto ending = WillEndWith("1 / 2", "1 / 0");
        Click(sheet, "OK");
    });
    EXPECT_FALSE(sixth.User("0002"));
    EXPECT_TRUE(seventh.User("0002"));
}

TEST_F(UserTerminals, TheStoredListIsSavedAfterTheRegisteredJobWasAbandoned) {
    InSheet([&](CUserInfoSheet& sheet) {
        Pick(ShowPage(sheet, "Registered user in terminals"), [](CMembershipPickerBase& picker) {
            Remove(picker, 4);
            Click(picker, "OK");
        });
        ui::CReportListCtrl& stored = Terminals(ShowPage(sheet, "Stored user in  teminals"));
        ASSERT_TRUE(stored.SelectId(5));
        Press(stored, Qt::Key_Space);
        m_site.ExecuteSql(
            "CREATE TRIGGER refuse BEFORE DELETE ON HVGK_TERMINALUSER BEGIN SELECT RAISE(ABORT, 'no'); END");
        {
            const auto storing = WillEndWith("1 / 1");
            Click(sheet, "Apply");
        }
        EXPECT_EQ(Messages().Take().size(), 1);
        EXPECT_THAT(ColumnTexts(Terminals(ShowPage(sheet, "Registered user in terminals")), kIdColumn),
                    ElementsAre("4"));
        Click(sheet, "Cancel");
    });
    EXPECT_THAT(Links(false), ElementsAre(Pair(4, false)));
    EXPECT_THAT(Links(true), ElementsAre(Pair(3, false), Pair(5, true)));
    EXPECT_TRUE(IsMasterAt(5));
}

TEST_F(UserTerminals, MastersNeedATerminalThatTakesThemAndAUserWhoseValidityHasBegun) {
    m_site.RegisterTerminal({.node = 6});
    m_site.AddUser({.id = "0003", .password = "4711", .links = {{6, kSaved}}});
    m_site.AddUser({.id = "0004", .password = "4711", .validFrom = At(2998, 1, 1), .links = {{5, kSaved}}});
    Open("User Management");
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId("0003"));
    In<CUserInfoSheet>("Properties...", [&](CUserInfoSheet& sheet) {
        ui::CReportListCtrl& list = Terminals(ShowPage(sheet, "Stored user in  teminals"));
        ASSERT_TRUE(list.SelectId(6));
        Press(list, Qt::Key_Space);
        EXPECT_NE(list.model()->index(0, kMasterColumn).data(Qt::CheckStateRole), Qt::Checked);
        Click(sheet, "Cancel");
    });
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId("0004"));
    In<CUserInfoSheet>("Properties...", [&](CUserInfoSheet& sheet) {
        ui::CReportListCtrl& list = Terminals(ShowPage(sheet, "Stored user in  teminals"));
        ASSERT_TRUE(list.SelectId(5));
        Press(list, Qt::Key_Space);
        m_doors[5]->ForgetCommands();
        ExpectRefusal(sheet, "OK", "Reserved user can not use master function.");
        Click(sheet, "Cancel");
    });
    EXPECT_THAT(m_doors[5]->Commands(), IsEmpty());
}

TEST_F(UserTerminals, AFingerprintOnlyUserIsNeverOfferedTheCardTerminal) {
    m_site.AddTerminal({.node = 7, .hardwareType = 5});
    m_site.AddUser({.id = "0003", .fingers = {1}});
    Open("User Management");
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId("0003"));
    In<CUserInfoSheet>("Properties...", [&](CUserInfoSheet& sheet) {
        Pick(ShowPage(sheet, "Registered user in terminals"), [](CMembershipPickerBase& picker) {
            EXPECT_THAT(ColumnTexts(Candidates(picker), kIdColumn), ElementsAre("3", "4", "5"));
            Click(picker, "Cancel");
        });
        Click(sheet, "Cancel");
    });
}

}  // namespace
}  // namespace gk::console
