// A terminal's registered and stored users in its properties, against the real server and a virtual terminal.

#include <fmt/core.h>

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "console/shared/membership_page.h"
#include "console/terminals/node_info_sheet.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr NodeId kDoor = 2;
constexpr int kNameColumn = 1;
constexpr int kMasterColumn = 3;

CMembershipPageBase& ShowUserPage(CNodeInfoSheet& sheet, const QString& caption) {
    auto& tree = Find<QTreeWidget>(sheet);
    tree.setCurrentItem(tree.findItems(caption, Qt::MatchFixedString | Qt::MatchRecursive).value(0));
    return *static_cast<CMembershipPageBase*>(sheet.CurrentPage());
}

ui::CReportListCtrl& Members(const QWidget& page) {
    return Find<ui::CReportListCtrl>(page);
}

class NodeUsers : public CScreenTest {
protected:
    NodeUsers() {
        m_site.AddUser({.id = "0002", .name = "Zoe", .links = {{kDoor, {.master = true, .saved = true}}}});
        m_site.AddUser({.id = "0003", .name = "Al", .links = {{kDoor, kSaved}}});
        m_door = &m_site.AddTerminal({.node = kDoor, .hardwareType = 2});
    }

    void InSheet(const std::function<void(CNodeInfoSheet&)>& script, int edition = 0) {
        Open("Terminal Management", {.edition = edition});
        ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(kDoor));
        In<CNodeInfoSheet>("Properties...", script);
    }

    CVirtualTerminal* m_door;
};

TEST_F(NodeUsers, StoredUsersPassedThroughThePickerUnchangedSendNothing) {
    InSheet(
        [&](CNodeInfoSheet& sheet) {
            CMembershipPageBase& page = ShowUserPage(sheet, "Stored users");
            QHeaderView& header = *Members(page).horizontalHeader();
            QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                              {header.sectionViewportPosition(kNameColumn) + 4, 4});
            EXPECT_THAT(ColumnTexts(Members(page), kNameColumn), ElementsAre("Al", "Zoe"));
            EXPECT_THAT(ColumnTexts(Members(page), 0), ElementsAre("****", "****"));
            SaveScreenshot(sheet, "terminal_stored_users");
            const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
                SaveScreenshot(dialog, "terminal_stored_picker");
                Click(dialog, "OK");
            });
            Click(page, "Change...");
            m_door->ForgetCommands();
            Click(sheet, "OK");
        },
        /*edition=*/2);
    EXPECT_THAT(m_door->Commands(), IsEmpty());
    EXPECT_TRUE(m_door->User("0003"));
}

TEST_F(NodeUsers, TheSheetAndItsPickerOpenWideEnoughForTheirColumns) {
    InSheet([&](CNodeInfoSheet& sheet) {
        CMembershipPageBase& stored = ShowUserPage(sheet, "Stored users");
        // The sheet opens as wide as its widest page asks, where the screen has the room.
        EXPECT_GE(sheet.width(), std::min(sheet.sizeHint().width(), sheet.screen()->availableSize().width()));
        const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
            const auto lists = dialog.findChildren<ui::CReportListCtrl*>();
            ASSERT_EQ(lists.size(), 2);
            for (const ui::CReportListCtrl* list : lists) {
                EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << list->width();
            }
            Click(dialog, "Cancel");
        });
        Click(stored, "Change...");
        Click(sheet, "Cancel");
    });
}

TEST_F(NodeUsers, AUserMovedFromStoredToRegisteredKeepsHisAssignment) {
    InSheet([&](CNodeInfoSheet& sheet) {
        CMembershipPageBase& stored = ShowUserPage(sheet, "Stored users");
        {
            const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
                Chosen(dialog).setFocus();
                ASSERT_TRUE(Chosen(dialog).SelectId("0003"));
                Click(dialog, "Delete");
                Click(dialog, "OK");
            });
            Click(stored, "Change...");
        }
        CMembershipPageBase& registered = ShowUserPage(sheet, "Registered users");
        {
            const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
                Add(dialog, "0003");
                SaveScreenshot(dialog, "terminal_registered_picker");
                Click(dialog, "OK");
            });
            Click(registered, "Change...");
        }
        EXPECT_THAT(ColumnTexts(Members(registered), kNameColumn), ElementsAre("Al"));
        SaveScreenshot(sheet, "terminal_registered_users");

        const auto registering = WillEndWith("1 / 1");
        const auto storing = WillEndWith("1 / 1");
        Click(sheet, "OK");
    });
    EXPECT_FALSE(m_door->User("0003"));
    EXPECT_TRUE(m_door->User("0002"));

    CSiteClient manager(m_site);
    const auto users = manager->get_UserInfo();
    users->put_ListType(UserListType::Links);
    users->put_SearchType(UserSearch::NodeUnsaved);
    users->put_SearchKeyword(std::to_string(kDoor));
    ASSERT_EQ(users->get_UserCount(), 1);
}

/// Takes the stored users off the stored page and adds them on the registered page, as the operator does.
void MoveToRegistered(CNodeInfoSheet& sheet, const QStringList& users) {
    {
        const auto picker = WhenShown<CMembershipPickerBase>([&](CMembershipPickerBase& dialog) {
            Chosen(dialog).setFocus();
            for (const QString& user : users) {
                ASSERT_TRUE(Chosen(dialog).SelectId(user));
                Click(dialog, "Delete");
            }
            Click(dialog, "OK");
        });
        Click(ShowUserPage(sheet, "Stored users"), "Change...");
    }
    const auto picker = WhenShown<CMembershipPickerBase>([&](CMembershipPickerBase& dialog) {
        for (const QString& user : users) {
            Add(dialog, user);
        }
        Click(dialog, "OK");
    });
    Click(ShowUserPage(sheet, "Registered users"), "Change...");
}

TEST_F(NodeUsers, AUserWhoseConversionIsRefusedStaysStored) {
    InSheet([&](CNodeInfoSheet& sheet) {
        MoveToRegistered(sheet, {"0002", "0003"});
        // Only 0003's conversion is refused (IDs are stored padded with zeros); 0002's goes through.
        m_site.ExecuteSql(
            "CREATE TRIGGER refuse BEFORE UPDATE ON HVGK_TERMINALUSER WHEN OLD.userid LIKE '0003%' "
            "BEGIN SELECT RAISE(ABORT, 'no'); END");
        {
            const auto question = WillConfirm("Do you want to ignore the error and continue?", "&Yes");
            const auto registering = WillEndWith("1 / 2", "1 / 0");
            const auto storing = WillEndWith("2 / 2");
            Click(sheet, "Apply");
        }
        EXPECT_THAT(ColumnTexts(Members(ShowUserPage(sheet, "Stored users")), kNameColumn), ElementsAre("Al"));
        Click(sheet, "Cancel");
    });
    EXPECT_TRUE(m_door->User("0003"));
    EXPECT_FALSE(m_door->User("0002"));
}

TEST_F(NodeUsers, ALoneRefusedConversionAbandonsTheSaveAndKeepsTheUserStored) {
    InSheet([&](CNodeInfoSheet& sheet) {
        MoveToRegistered(sheet, {"0003"});
        m_site.ExecuteSql(
            "CREATE TRIGGER refuse BEFORE UPDATE ON HVGK_TERMINALUSER BEGIN SELECT RAISE(ABORT, 'no'); END");
        Click(sheet, "Apply");
        const QStringList messages = Messages().Take();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_THAT(messages.front().toStdString(),
                    testing::HasSubstr("The server is too busy on database operations."));
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());
        EXPECT_THAT(ColumnTexts(Members(ShowUserPage(sheet, "Registered users")), kNameColumn), IsEmpty());
        EXPECT_THAT(ColumnTexts(Members(ShowUserPage(sheet, "Stored users")), kNameColumn), ElementsAre("Zoe", "Al"));
        Click(sheet, "Cancel");
    });
    EXPECT_TRUE(m_door->User("0003"));
}

TEST_F(NodeUsers, ATerminalFoundFullWhenItsUsersAreSavedStopsTheWholeJob) {
    m_site.AddUsers(std::vector<UserSeed>{{.id = "0004", .name = "Bo"}, {.id = "0005", .name = "Cy"}});
    InSheet([&](CNodeInfoSheet& sheet) {
        {
            const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
                Add(dialog, "0004");
                Add(dialog, "0005");
                Click(dialog, "OK");
            });
            Click(ShowUserPage(sheet, "Stored users"), "Change...");
        }
        // Meanwhile the terminal is filled elsewhere: 398 more make 400 with the two stored.
        std::vector<UserSeed> crowd;
        for (int id = 1000; id < 1398; ++id) {
            crowd.push_back({.id = std::to_string(id), .links = {{kDoor, kSaved}}});
        }
        m_site.AddUsers(crowd);
        Click(sheet, "Apply");
        const QStringList messages = Messages().Take();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_THAT(
            messages.front().toStdString(),
            testing::HasSubstr("The number of terminal users exceeds the maximum user count for the terminal."));
        Click(sheet, "Cancel");
    });
    EXPECT_FALSE(m_door->User("0004"));
    EXPECT_FALSE(m_door->User("0005"));
}

TEST_F(NodeUsers, AnUnconnectedTerminalShowsItsUsersButTakesNoChange) {
    m_site.RegisterTerminal({.node = 4});
    m_site.AddUser({.id = "0004", .name = "Cy", .links = {{4, {.master = true, .saved = true}}}});
    Open("Terminal Management");
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(4));
    In<CNodeInfoSheet>("Properties...", [&](CNodeInfoSheet& sheet) {
        auto& tree = Find<QTreeWidget>(sheet);
        QStringList captions;
        for (QTreeWidgetItemIterator item(&tree); *item; ++item) {
            captions.append((*item)->text(0));
        }
        EXPECT_THAT(captions, ElementsAre("Basic Information", "User List", "Registered users", "Stored users"));
        CMembershipPageBase& stored = ShowUserPage(sheet, "Stored users");
        ExpectRefusal(stored, "Change...", "You cannot add users to the terminal because it is not in normal state.");
        ui::CReportListCtrl& list = Members(stored);
        ASSERT_TRUE(list.SelectId("0004"));
        Press(list, Qt::Key_Space);
        EXPECT_EQ(list.model()->index(0, kMasterColumn).data(Qt::CheckStateRole), Qt::Checked);
        Click(sheet, "OK");
    });
}

TEST_F(NodeUsers, AMasterWhoseLinkIsStillReservedBlocksTheSave) {
    // His validity has begun, but the server has not yet released the link.
    m_site.AddUser({.id = "0004", .name = "Ed", .links = {{kDoor, {.master = true, .reserved = true, .saved = true}}}});
    InSheet([&](CNodeInfoSheet& sheet) {
        CMembershipPageBase& stored = ShowUserPage(sheet, "Stored users");
        EXPECT_THAT(ColumnTexts(Members(stored), 4), ElementsAre("", "", "Reserved"));
        m_door->ForgetCommands();
        ExpectRefusal(sheet, "OK", "Reserved user can not use master function.");
        EXPECT_EQ(sheet.CurrentPage(), &stored);
        Click(sheet, "Cancel");
    });
    EXPECT_THAT(m_door->Commands(), IsEmpty());
}

TEST_F(NodeUsers, TheLetterAAddsTheSelectedCandidatesAndDigitsDoNothingThere) {
    m_site.AddUser({.id = "0004"});
    m_site.AddUser({.id = "1005"});
    InSheet([&](CNodeInfoSheet& sheet) {
        for (const QString caption : {"Registered users", "Stored users"}) {
            CMembershipPageBase& page = ShowUserPage(sheet, caption);
            const auto picker = WhenShown<CMembershipPickerBase>([&](CMembershipPickerBase& dialog) {
                const int chosen = Chosen(dialog).model()->rowCount();
                Candidates(dialog).setFocus();
                ASSERT_TRUE(Candidates(dialog).SelectId("0004"));
                Press(Candidates(dialog), Qt::Key_1);
                Press(Candidates(dialog), Qt::Key_A);
                EXPECT_EQ(Chosen(dialog).model()->rowCount(), chosen + 1) << caption.toStdString();
                EXPECT_TRUE(Chosen(dialog).SelectId("0004")) << caption.toStdString();
                Click(dialog, "Cancel");
            });
            Click(page, "Change...");
        }
        Click(sheet, "Cancel");
    });
}

TEST_F(NodeUsers, AModelTwoTerminalWithTwoFingersTakesFourHundred) {
    std::vector<UserSeed> seeds;
    for (int id = 4; id <= 401; ++id) {
        seeds.push_back({.id = fmt::format("{:04}", id)});
    }
    m_site.AddUsers(seeds);
    InSheet([&](CNodeInfoSheet& sheet) {
        CMembershipPageBase& stored = ShowUserPage(sheet, "Stored users");
        const auto picker = WhenShown<CMembershipPickerBase>([&](CMembershipPickerBase& dialog) {
            // The manager and 398 more make 400 with the two stored.
            Candidates(dialog).setFocus();
            Press(Candidates(dialog), Qt::Key_A, Qt::ControlModifier);
            Click(dialog, "Add");
            EXPECT_EQ(FieldText(dialog, "No.:"), "401");
            EXPECT_TRUE(Labels(dialog).contains("No.:"));
            ExpectRefusal(dialog, "OK",
                          "You can't add selected users.\n\nThis terminal limit of 400 users.\nThe selection exceeded "
                          "by 1 users.");
            Chosen(dialog).setFocus();
            ASSERT_TRUE(Chosen(dialog).SelectId("0401"));
            Click(dialog, "Delete");
            Click(dialog, "OK");
        });
        Click(stored, "Change...");
        EXPECT_EQ(FieldText(stored, "No.:"), "400");
        Click(sheet, "Cancel");
    });
}

struct ModelCase {
    std::uint32_t hardwareType;
    bool takesFingerprints;
};

/// The properties of a terminal by its model: a card terminal of either firmware variant has no fingerprint page and
/// is offered no user who has only fingers.
class NodeModels : public CScreenTest, public testing::WithParamInterface<ModelCase> {};

TEST_P(NodeModels, TheFingerprintPageAndTheCandidatesFollowTheModel) {
    m_site.AddUser({.id = "0002", .fingers = {7}});
    m_site.AddTerminal({.node = kDoor, .hardwareType = GetParam().hardwareType});
    Open("Terminal Management");
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(kDoor));
    const QStringList offered = GetParam().takesFingerprints ? QStringList{"0001", "0002"} : QStringList{"0001"};
    In<CNodeInfoSheet>("Properties...", [&](CNodeInfoSheet& sheet) {
        auto& tree = Find<QTreeWidget>(sheet);
        EXPECT_EQ(tree.findItems("Fingerprint Settings", Qt::MatchFixedString | Qt::MatchRecursive).size(),
                  GetParam().takesFingerprints ? 1 : 0);
        for (const QString caption : {"Registered users", "Stored users"}) {
            CMembershipPageBase& page = ShowUserPage(sheet, caption);
            const auto picker = WhenShown<CMembershipPickerBase>([&](CMembershipPickerBase& dialog) {
                EXPECT_EQ(ColumnTexts(Candidates(dialog), 0), offered) << caption.toStdString();
                Click(dialog, "Cancel");
            });
            Click(page, "Change...");
        }
        Click(sheet, "Cancel");
    });
}

INSTANTIATE_TEST_SUITE_P(ByHardwareType, NodeModels,
                         testing::Values(ModelCase{2, true}, ModelCase{5, false}, ModelCase{261, false},
                                         ModelCase{265, true}));

}  // namespace
}  // namespace gk::console
