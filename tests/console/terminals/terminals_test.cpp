// The terminal view and its wizard, against the real server and virtual terminals.

#include <fmt/core.h>

#include "console/terminals/node_wizard.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kStatusColumn = 2;

class Terminals : public CScreenTest {
protected:
    /// Opens the wizard for terminal 3, which has connected without being registered, and names it.
    void InWizard(const std::function<void(CNodeWizard&)>& script, const TerminalSetup& door = {.node = 3},
                  int edition = 0) {
        ASSERT_EQ(m_door.emplace(door).LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
        ClickCell(Open("Terminal Management", {.edition = edition}), 0);
        In<CNodeWizard>("Enroll Terminal...", [&](CNodeWizard& wizard) {
            Fill(wizard, "*Terminal name", "Lobby");
            script(wizard);
        });
    }

    std::optional<CVirtualTerminal> m_door;
};

TEST_F(Terminals, TheWizardChecksTheNumber) {
    m_site.AddTerminal({.node = 1});
    const auto& list = Open("Terminal Management");

    In<CNodeWizard>("Enroll Terminal...", [&](CNodeWizard& wizard) {
        Fill(wizard, "*Terminal ID", "0");
        ExpectRefusal(wizard, "Create", "Please enter terminal id.");
        Fill(wizard, "*Terminal ID", "1");
        ExpectRefusal(wizard, "Create", "Please enter terminal name.");
        Fill(wizard, "*Terminal name", "\"Cellar\"");
        ExpectRefusal(wizard, "Create", "The terminal already exists. Please enter another terminal id.");
        Fill(wizard, "*Terminal ID", "300");
        ExpectRefusal(wizard, "Next >", "You cannot add users to the terminal because it is not in normal state.");
        Click(wizard, "Create");
        EXPECT_EQ(FieldText(wizard, "*Terminal ID"), "");
    });

    EXPECT_THAT(RowTexts(list, 1).first(3), ElementsAre("30", "Cellar", "Not Connected"));
    EXPECT_THAT(list.SelectedIds(), ElementsAre(30));
}

TEST_F(Terminals, TheWizardLinksEachUserInOneWayAndThenForgetsThem) {
    m_site.AddUser({.id = "0002", .name = "Ann"});
    m_site.AddUser({.id = "0003", .name = "Bob", .password = "4711"});
    m_site.AddUser({.id = "0004", .name = "Gone", .validUntil = At(2001, 1, 1)});
    m_site.AddUser({.id = "0005", .name = "Later", .validFrom = At(2900, 1, 1)});

    const auto script = [&](CNodeWizard& wizard) {
        SaveScreenshot(wizard, "terminal_wizard_1");
        Click(wizard, "Next >");
        EXPECT_THAT(ColumnTexts(Candidates(wizard), 0), ElementsAre("****", "****", "****", "****"));
        Add(wizard, "0003");
        SaveScreenshot(wizard, "terminal_wizard_2");
        Click(wizard, "Next >");
        EXPECT_THAT(ColumnTexts(Candidates(wizard), 1), ElementsAre("Manager", "Ann", "Later"));
        Add(wizard, "0002");
        Add(wizard, "0005");
        EXPECT_EQ(FieldText(wizard, "No."), "2");

        Click(wizard, "< Back");
        EXPECT_THAT(ColumnTexts(Candidates(wizard), 1), ElementsAre("Manager"));
        ExpectRefusal(wizard, "Create", "At least 1 user must be a master in each terminal (Recommend).");
        MarkAsMaster(wizard, "0002");
        MarkAsMaster(wizard, "0005");
        SaveScreenshot(wizard, "terminal_wizard_3");
        ExpectRefusal(wizard, "Create", "Reserved user can not use master function.");

        // There and back takes the mark away.
        Chosen(wizard).setFocus();
        Click(wizard, "Delete");
        Add(wizard, "0005");
        const auto added = WillEndWith("1 / 1");
        const auto stored = WillEndWith("2 / 2");
        Click(wizard, "Create");

        // Users that were left over would be refused for a terminal that is not connected.
        Fill(wizard, "*Terminal ID", "4");
        Fill(wizard, "*Terminal name", "Cellar");
        Click(wizard, "Create");
        EXPECT_THAT(Messages().Take(), IsEmpty());
    };
    InWizard(script, {.node = 3}, /*edition=*/2);

    EXPECT_EQ(m_door->User("0002").value().property.level, TerminalUserLevel::Master);
    EXPECT_EQ(m_door->UserCount(), 1);
    EXPECT_EQ(m_door->PresentPassword("0003", "4711").result, kOk);
}

TEST_F(Terminals, TheWizardKeepsToTheCapacityOfTheModel) {
    std::vector<UserSeed> users;
    for (int id = 2; id <= 402; ++id) {
        users.push_back({.id = fmt::format("{:04}", id)});
    }
    m_site.AddUsers(users);

    const auto script = [&](CNodeWizard& wizard) {
        Click(wizard, "Next >");
        Click(wizard, "Next >");
        Press(Candidates(wizard), Qt::Key_A, Qt::ControlModifier);
        Click(wizard, "Add");
        ExpectRefusal(
            wizard, "Create",
            "You can't add selected users.\n\nThis terminal limit of 400 users.\nThe selection exceeded by 2 users.");
    };
    InWizard(script, {.node = 3, .hardwareType = 2});
}

TEST_F(Terminals, ACardTerminalIsNotOfferedUsersWithOnlyFingers) {
    m_site.AddUser({.id = "0002", .fingers = {7}});
    const auto script = [&](CNodeWizard& wizard) {
        Click(wizard, "Next >");
        EXPECT_THAT(ColumnTexts(Candidates(wizard), 0), ElementsAre("0001"));
    };
    InWizard(script, {.node = 3, .hardwareType = 5});
}

TEST_F(Terminals, ANumberOfAnotherModelForgetsTheUsersChosenForTheFirst) {
    m_site.AddUser({.id = "0002", .fingers = {7}});
    CVirtualTerminal reader(TerminalSetup{.node = 3});
    CVirtualTerminal cardReader(TerminalSetup{.node = 6, .hardwareType = 5});
    for (CVirtualTerminal* each : {&reader, &cardReader}) {
        ASSERT_EQ(each->LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
    }
    Open("Terminal Management");

    In<CNodeWizard>("Enroll Terminal...", [&](CNodeWizard& wizard) {
        Fill(wizard, "*Terminal ID", "3");
        Fill(wizard, "*Terminal name", "Lobby");
        Click(wizard, "Next >");
        Add(wizard, "0002");
        Click(wizard, "< Back");
        Fill(wizard, "*Terminal ID", "6");
        Click(wizard, "Create");
        EXPECT_THAT(Messages().Take(), IsEmpty());
    });
    EXPECT_EQ(cardReader.UserCount(), 0);
}

TEST_F(Terminals, TheMenuFollowsTheStatus) {
    m_site.AddTerminal({.node = 1});
    m_site.RegisterTerminal({.node = 2});
    m_door.emplace(TerminalSetup{.node = 3}).LogIn(m_site.TerminalPort());
    auto& list = Open("Terminal Management");

    EXPECT_THAT(MenuTexts(list), testing::Contains("Terminal Options..."));
    list.SelectId(1);
    EXPECT_THAT(MenuTexts(list),
                ElementsAre("Properties...", "Refresh", "Time Settings...", "Download Logo...", "Update Firmware...",
                            "Synchronize All Data", "Reconnect Terminal", "Delete"));
    list.SelectId(2);
    EXPECT_THAT(MenuTexts(list), ElementsAre("Properties...", "Refresh", "Reconnect Terminal", "Delete"));
    list.SelectId(3);
    EXPECT_THAT(MenuTexts(list), ElementsAre("Enroll Terminal...", "Refresh", "Reconnect Terminal"));
    EXPECT_THAT(MenuTexts(list, QContextMenuEvent::Keyboard),
                ElementsAre("Enroll Terminal...", "Refresh", "Reconnect Terminal"));
    Press(list, Qt::Key_Delete);
    EXPECT_THAT(Messages().Take(), IsEmpty());

    // Of several rows, the one that the operator came to last.
    list.SelectRange(1, 2);
    EXPECT_THAT(MenuTexts(list), ElementsAre("Enroll Terminal...", "Refresh", "Reconnect Terminal"));
}

TEST_F(Terminals, OnlyTheFirstAttendanceModelOffersItsMenuEdit) {
    constexpr int kAttendanceEdition = 20;
    const std::pair<std::uint32_t, bool> cases[] = {{3, true}, {7, false}, {259, false}, {2, false}};
    NodeId node = 1;
    for (const auto& [hardwareType, offered] : cases) {
        m_site.AddTerminal({.node = node++, .hardwareType = hardwareType});
    }
    auto& list = Open("Terminal Management", {.edition = kAttendanceEdition});
    node = 1;
    for (const auto& [hardwareType, offered] : cases) {
        ASSERT_TRUE(list.SelectId(node++));
        EXPECT_EQ(MenuTexts(list).contains("T/A Menu Edit"), offered) << hardwareType;
    }
}

TEST_F(Terminals, ATerminalWithUsersIsDeletedOnlyAfterAYes) {
    m_site.AddUser({.id = "0002", .links = {{5, kLinked}}});
    auto& list = Open("Terminal Management");
    list.SelectId(5);

    Messages().WillAnswer(ui::Answer::Yes);
    Messages().WillAnswer(ui::Answer::No);
    Press(list, Qt::Key_Delete);
    EXPECT_TRUE(Messages().Take().last().contains("will be lost. (Terminal ID: 5)"));
    EXPECT_THAT(ColumnTexts(list, kStatusColumn), ElementsAre("Not Connected"));

    Messages().WillAnswer(ui::Answer::Yes);
    Messages().WillAnswer(ui::Answer::Yes);
    const auto end = WillEndWith("1 / 1");
    Press(list, Qt::Key_Delete);
    EXPECT_EQ(Messages().Take().size(), 2);
    EXPECT_TRUE(RunUntil([&] { return list.model()->rowCount() == 0; }));
}

}  // namespace
}  // namespace gk::console
