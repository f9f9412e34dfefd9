// The membership page and its picker in a small sheet, against the real server and a virtual terminal.

#include <algorithm>

#include <QHeaderView>
#include <QTest>

#include "console/shared/membership_page.h"
#include "console/shared/user_columns.h"
#include "console/shell/session/server_session.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr NodeId kDoor = 3;
constexpr int kNameColumn = 1;

ui::TableLayout<UserRow> Columns(const Context& context, bool withMaster) {
    ui::TableLayout<UserRow> layout{.id = &UserRow::id, .columns = {UserIdColumn(context), UserNameColumn()}};
    if (withMaster) layout.columns.push_back({.title = "Master", .width = 70, .checked = &UserRow::master});
    return layout;
}

/// Stores, removes and marks users at the terminal, as the terminal's own pages do.
BatchJob StoredUsersJob(const Context& context, const ChangeList<UserRow>& changes) {
    const auto nodes = context.session.Portiva().get_NodeInfo();
    const auto phase = [](const QString& failure, auto call) {
        return BatchPhase{.call = std::move(call),
                          .status = "Updating user information in the terminal... (User ID: %s)",
                          .failure = failure,
                          .policy = {.repeatsTransient = true}};
    };
    const auto remove = [nodes](const BatchItem& item, bool) {
        return ReplyOf(*nodes, nodes->RemoveUserFromNode(item.node, item.user.toStdString()));
    };
    const auto add = [nodes](const BatchItem& item, bool) {
        return ReplyOf(*nodes, nodes->AddUserToNode2(item.node, item.user.toStdString(), item.value != 0, true));
    };
    const auto mark = [nodes](const BatchItem& item, bool) {
        return ReplyOf(*nodes, nodes->SetMaster(item.node, item.user.toStdString(), item.value != 0));
    };
    BatchJob job = ChangeListJob<UserRow>(
        changes, [](const UserRow& row) { return BatchItem{.user = row.id, .node = kDoor, .value = row.master}; },
        {{.kind = ChangeKind::Removed,
          .phase = phase("Failed to delete user from terminal.\n\nUser ID: %s / Terminal ID: %d", remove)},
         {.kind = ChangeKind::Added,
          .phase = phase("Failed to add user to terminal.\n\nUser ID: %s / Terminal ID: %d", add)},
         {.kind = ChangeKind::Changed,
          .phase = phase("Failed to update user in terminal.\n\nUser ID: %s / Terminal ID: %d", mark)}});
    job.result = "The result of updating user infomation in the terminal.";
    return job;
}

MembershipSetup<UserRow> StoredUsers(const Context& context) {
    const auto load = [&context](const UserListQuery& query) {
        return [&context, query] { return CUserListLoader(context).Start(query); };
    };
    return {.title = "Stored users",
            .description = "This page shows all users in the terminal.",
            .caption = "List of users stored",
            .layout = Columns(context, true),
            .compared = [](const UserRow& row) { return QVariant(row.master); },
            .load = load({.search = UserSearch::NodeSaved, .keyword = QString::number(kDoor)}),
            .picker = {.title = "Terminal User Enrollment",
                       .caption = "List of users can be stored",
                       .candidates = Columns(context, false),
                       .chosen = Columns(context, true),
                       .load = load({})},
            .job = [&context](const ChangeList<UserRow>& changes) { return StoredUsersJob(context, changes); }};
}

/// A page beside the members, which only notes that it was saved.
class CNotingPage final : public ui::CPropPage {
public:
    explicit CNotingPage(bool& saved) : CPropPage("Basic", "The terminal"), m_saved(saved) {}

protected:
    bool Save() override { return m_saved = true; }

private:
    bool& m_saved;
};

void ClickHeader(QTableView& list, int column) {
    QHeaderView& header = *list.horizontalHeader();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, {header.sectionViewportPosition(column) + 4, 4});
}

class Memberships : public CScreenTest {
protected:
    Memberships() {
        m_site.AddUser({.id = "0002", .name = "Zoe", .links = {{kDoor, kSaved}}});
        m_site.AddUser({.id = "0003", .name = "Al", .links = {{kDoor, kSaved}}});
        m_site.AddUser({.id = "0004", .name = "Cy"});
        m_door = &m_site.AddTerminal({.node = kDoor});
    }

    using Script = std::function<void(ui::CTreeSheet&, CMembershipPage<UserRow>&)>;

    /// A sheet whose first page notes its save and whose second lists the terminal's stored users, on show.
    void InSheet(const Script& script, const ConsoleSetup& setup = {},
                 std::string_view operatorId = CSite::kManagerId) {
        Open("Terminal Management", setup, operatorId);
        ui::CTreeSheet sheet("Terminal Properties", {}, &Frame());
        sheet.AddPage(new CNotingPage(m_basicSaved), {.caption = "Basic Information"});
        auto* page = new CMembershipPage<UserRow>(m_console->Context(), StoredUsers(m_console->Context()));
        sheet.AddPage(page, {.caption = "Stored users"});
        const auto shown = WhenShown<ui::CTreeSheet>([&](ui::CTreeSheet&) {
            sheet.SelectPage(page);
            script(sheet, *page);
        });
        sheet.exec();
    }

    static ui::CReportListCtrl& Members(const QWidget& page) { return Find<ui::CReportListCtrl>(page); }

    CVirtualTerminal* m_door = nullptr;
    bool m_basicSaved = false;
};

TEST_F(Memberships, MembersPassedThroughThePickerUnchangedSendNothing) {
    InSheet(
        [&](ui::CTreeSheet& sheet, CMembershipPage<UserRow>& page) {
            ClickHeader(Members(page), kNameColumn);
            EXPECT_THAT(ColumnTexts(Members(page), kNameColumn), ElementsAre("Al", "Zoe"));
            EXPECT_THAT(ColumnTexts(Members(page), 0), ElementsAre("****", "****"));
            EXPECT_EQ(FieldText(page, "No.:"), "2");
            SaveScreenshot(sheet, "membership_page");

            const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
                EXPECT_THAT(ColumnTexts(Candidates(dialog), kNameColumn), UnorderedElementsAre("Manager", "Cy"));
                EXPECT_THAT(ColumnTexts(Chosen(dialog), kNameColumn), UnorderedElementsAre("Al", "Zoe"));
                SaveScreenshot(dialog, "membership_picker");
                Click(dialog, "OK");
            });
            m_door->ForgetCommands();
            Click(page, "Change...");
            EXPECT_THAT(ColumnTexts(Members(page), kNameColumn), ElementsAre("Al", "Zoe"));
            EXPECT_TRUE(page.Changes().IsEmpty());
            Click(sheet, "OK");
        },
        {.edition = 2});

    EXPECT_TRUE(m_basicSaved);
    EXPECT_THAT(m_door->Commands(), IsEmpty());
}

TEST_F(Memberships, AJobThatFailedSomewhereLeavesThePageWithWhatTheServerHolds) {
    InSheet([&](ui::CTreeSheet& sheet, CMembershipPage<UserRow>& page) {
        const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
            Chosen(dialog).setFocus();
            ASSERT_TRUE(Chosen(dialog).SelectId("0003"));
            Click(dialog, "Delete");
            Add(dialog, "0004");
            Click(dialog, "OK");
        });
        Click(page, "Change...");
        EXPECT_THAT(ColumnTexts(Members(page), 0), ElementsAre("0002", "0004"));

        // Another console deletes the new member before the save.
        CSiteClient(m_site)->get_UserInfo()->DeleteUserInfo("0004");
        int failures = 0;
        QObject::connect(&page, &CMembershipPageBase::JobFailed, [&] { ++failures; });
        const auto yes = WillConfirm("Failed to add user to terminal.\n\nUser ID: 0004 / Terminal ID: 3", "Yes");
        const auto end = WillEndWith("1 / 2", "1 / 0");
        Click(sheet, "Apply");

        EXPECT_THAT(ColumnTexts(Members(page), 0), ElementsAre("0002"));
        EXPECT_EQ(FieldText(page, "No.:"), "1");
        EXPECT_TRUE(page.Changes().IsEmpty());
        EXPECT_EQ(failures, 1);
    });

    EXPECT_TRUE(m_door->User("0002"));
    EXPECT_FALSE(m_door->User("0003"));
}

TEST_F(Memberships, ARefusedListLeavesThePageIdleAndTheSheetSaves) {
    {
        CSiteClient manager(m_site);
        const std::int32_t doorsOnly = manager.AddPrivilege({.terminal = kAllFunctions});
        manager.AddUser({.id = "0009", .password = std::string(CSite::kManagerPassword), .privilege = doorsOnly});
        ASSERT_EQ(manager->get_PrivInfo()->AddNodeToPrivNode(doorsOnly, kDoor), kOk);
    }
    InSheet(
        [&](ui::CTreeSheet& sheet, CMembershipPage<UserRow>& page) {
            EXPECT_EQ(Messages().Take().size(), 1);
            EXPECT_TRUE(page.IsRefused());
            EXPECT_FALSE(Members(page).isEnabled());
            const QList<QPushButton*> buttons = page.findChildren<QPushButton*>();
            EXPECT_TRUE(std::ranges::none_of(buttons, &QWidget::isVisible));
            Click(sheet, "OK");
        },
        {}, "0009");

    EXPECT_TRUE(m_basicSaved);
    EXPECT_TRUE(m_door->User("0002"));
}

}  // namespace
}  // namespace gk::console
