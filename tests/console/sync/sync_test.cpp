// The comparison and synchronisation of a terminal's users, against the real server and virtual terminals.

#include <fmt/core.h>

#include <QProgressBar>

#include "console/shell/lists/server_reads.h"
#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "console/sync/sync_dlg.h"
#include "console/sync/sync_list_dlg.h"
#include "console/sync/user_list_compare_dlg.h"
#include "protocol/node_flags.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr NodeId kDoor = 1;

class Sync : public CScreenTest {
protected:
    /// The server has the door store `stored` and decide for `registered`; the door holds `held` besides.
    void Seed(std::initializer_list<std::string> stored, std::initializer_list<std::string> held,
              std::initializer_list<std::string> registered = {}) {
        for (const std::string& id : stored) {
            m_site.AddUser({.id = id, .links = {{kDoor, kSaved}}});
        }
        for (const std::string& id : registered) {
            m_site.AddUser({.id = id, .links = {{kDoor, kLinked}}});
        }
        m_door = &m_site.AddTerminal({.node = kDoor});
        m_door->Edit([&](TerminalState& state) {
            for (const std::string& id : held) {
                state.users[id].property.userId = GKUserID(id);
            }
        });
        ClickCell(Open("Terminal Management"), 0);
    }

    std::vector<std::string> Held() const {
        std::vector<std::string> ids;
        for (const auto& [id, user] : m_door->State().users) {
            ids.push_back(id);
        }
        return ids;
    }

    /// The IDs of the ticked or selected rows of a list.
    static QStringList Marked(const ui::CReportListCtrl& list, bool byBox) {
        QStringList ids;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex cell = list.model()->index(row, 0);
            const bool marked =
                byBox ? cell.data(Qt::CheckStateRole) == Qt::Checked : list.selectionModel()->isRowSelected(row, {});
            if (marked) ids.append(cell.data().toString());
        }
        return ids;
    }

    CVirtualTerminal* m_door = nullptr;
};

TEST_F(Sync, CompareMarksWhatOneSideLacksButNeverARegisteredLinkAndSynchronizeMakesThemEqual) {
    Seed({"0021", "0025", "0029"}, {"0022", "0023"}, {"0027"});
    m_door->Edit([](TerminalState& state) {
        for (const char* id : {"0021", "0025", "0029"}) {
            state.users.erase(id);
        }
    });
    In<CUserListCompareDlg>("Compare User Lists...", [&](CUserListCompareDlg& dialog) {
        auto& server = Find<ui::CReportListCtrl>(dialog, "server");
        auto& terminal = Find<ui::CReportListCtrl>(dialog, "terminal");
        EXPECT_THAT(ColumnTexts(server, 0), ElementsAre("0021", "0025", "0029"));
        EXPECT_THAT(Marked(server, true), ElementsAre("0021", "0025", "0029"));
        EXPECT_THAT(Marked(terminal, true), ElementsAre("0022", "0023"));
        // What is ticked is also selected, so that the differences stand out.
        EXPECT_THAT(Marked(server, false), ElementsAre("0021", "0025", "0029"));
        EXPECT_THAT(Marked(terminal, false), ElementsAre("0022", "0023"));
        SaveScreenshot(dialog, "user_list_compare");

        Click(dialog, "Synchronize");
        EXPECT_THAT(Marked(server, true), IsEmpty());
        EXPECT_THAT(Marked(terminal, true), IsEmpty());
        EXPECT_FALSE(Button(dialog, "Synchronize").isEnabled());
        EXPECT_EQ(Find<QProgressBar>(dialog).value(), 5);
        Click(dialog, "Close");
    });
    EXPECT_THAT(Held(), ElementsAre("0021", "0025", "0029"));
}

TEST_F(Sync, TheOtherListFollowsTheOneThatIsScrolled) {
    std::vector<UserSeed> users;
    for (int user = 100; user < 160; user += 2) {
        users.push_back({.id = fmt::format("{:04}", user), .links = {{kDoor, kSaved}}});
    }
    m_site.AddUsers(users);
    // The terminal lacks 0120 and holds 0121 instead.
    Seed({}, {"0121"});
    m_door->Edit([](TerminalState& state) { state.users.erase("0120"); });
    In<CUserListCompareDlg>("Compare User Lists...", [&](CUserListCompareDlg& dialog) {
        auto& server = Find<ui::CReportListCtrl>(dialog, "server");
        auto& terminal = Find<ui::CReportListCtrl>(dialog, "terminal");
        const auto top = [](const ui::CReportListCtrl& list) { return list.indexAt({0, 0}).data().toString(); };
        server.setFocus();
        server.scrollTo(server.model()->index(5, 0), QAbstractItemView::PositionAtTop);
        EXPECT_EQ(top(server), "0110");
        EXPECT_EQ(top(terminal), "0110");
        server.scrollTo(server.model()->index(10, 0), QAbstractItemView::PositionAtTop);
        EXPECT_EQ(top(server), "0120");
        EXPECT_EQ(top(terminal), "0118");  // The last one before the user whom the terminal lacks.
        Click(dialog, "Close");
    });
}

// The same number of users on both sides, but not the same users: the comparison finds the difference, and the
// dialog offers to mend it although no count differs.
TEST_F(Sync, ASwapOfOneUserForAnotherIsFoundAndSynchronizedUntilTheButtonReadsClose) {
    Seed({"0021", "0022"}, {"0023"});
    m_door->Edit([](TerminalState& state) { state.users.erase("0022"); });
    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        // Near the top of the main window, and only as high as the counts need.
        const QRect frame = Frame().frameGeometry();
        EXPECT_EQ(dialog.pos(), QPoint(frame.center().x() - 300, frame.top() + 10));
        EXPECT_EQ(dialog.height(), 240);
        EXPECT_FALSE(Button(dialog, "User Count Error").isChecked());
        EXPECT_EQ(FieldText(dialog, "Count on server :"), "2");
        EXPECT_EQ(FieldText(dialog, "Count on Terminal :"), "2");
        EXPECT_TRUE(Button(dialog, "Synchronize").isEnabled());
        EXPECT_EQ(Button(dialog, "Cancel").text(), "Cancel");
        SaveScreenshot(dialog, "sync_compact");

        Click(dialog, "&Detail...");
        EXPECT_EQ(dialog.height(), 640);
        auto& server = Find<ui::CReportListCtrl>(dialog, "server");
        auto& terminal = Find<ui::CReportListCtrl>(dialog, "terminal");
        EXPECT_THAT(Marked(server, false), ElementsAre("0022"));
        EXPECT_THAT(Marked(terminal, false), ElementsAre("0023"));
        SaveScreenshot(dialog, "sync");

        Click(dialog, "Synchronize");
        EXPECT_EQ(FieldText(dialog, "Success count: "), "2");
        EXPECT_THAT(ColumnTexts(terminal, 0), ElementsAre("0021", "0022"));
        EXPECT_FALSE(Button(dialog, "Synchronize").isEnabled());
        Click(dialog, "&Simply...");
        EXPECT_EQ(dialog.height(), 240);
        Click(dialog, "&Close");
    });
    CSyncDlg(m_console->Context(), kDoor, &Frame()).Run();
    EXPECT_THAT(Held(), ElementsAre("0021", "0022"));
}

// The command is offered only for a terminal whose status reads that it is out of step with the server.
TEST_F(Sync, RunSynchronizeIsOfferedOnlyForATerminalOutOfStep) {
    Seed({"0021", "0022"}, {});
    ui::CReportListCtrl& terminals = m_console->Context().views.Current()->List();
    EXPECT_THAT(MenuTexts(terminals), testing::Not(testing::Contains("Run Synchronize")));
    EXPECT_FALSE(Action(Frame(), "Run Synchronize").isEnabled());

    m_door->Edit([](TerminalState& state) { state.users.erase("0022"); });
    ASSERT_TRUE(m_door->ReportStatus());
    ASSERT_TRUE(RunUntil([&] { return ColumnTexts(terminals, 2).contains("Synchronization  Error"); }));
    EXPECT_THAT(MenuTexts(terminals), testing::Contains("Run Synchronize"));
    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        EXPECT_TRUE(Button(dialog, "User Count Error").isChecked());
        Click(dialog, "Cancel");
    });
    Trigger(Frame(), "Run Synchronize");
}

// A terminal that logs in with as many users as the server stores there, but one in the place of another, reads out of
// step; the command is offered for it, and once the dialog has synchronised the two users its row reads "Normal".
TEST_F(Sync, RunSynchronizeIsOfferedForASwapOfUsersFoundAtTheLogIn) {
    Seed({"0021", "0022"}, {});
    ui::CReportListCtrl& terminals = m_console->Context().views.Current()->List();
    m_door->Disconnect();
    m_door->Edit([](TerminalState& state) {
        state.users.erase("0022");
        state.users["0023"].property.userId = GKUserID("0023");
    });
    ASSERT_EQ(m_door->LogIn(m_site.TerminalPort()), NodeStatus::Normal);
    ASSERT_TRUE(RunUntil([&] { return ColumnTexts(terminals, 2).contains("Synchronization  Error"); }));
    EXPECT_THAT(MenuTexts(terminals), testing::Contains("Run Synchronize"));
    EXPECT_TRUE(Action(Frame(), "Run Synchronize").isEnabled());
    SaveScreenshot(Frame(), "terminals_swapped_user");

    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        EXPECT_FALSE(Button(dialog, "User Count Error").isChecked());
        EXPECT_TRUE(Button(dialog, "Synchronize").isEnabled());
        Click(dialog, "&Detail...");
        EXPECT_THAT(Marked(Find<ui::CReportListCtrl>(dialog, "server"), false), ElementsAre("0022"));
        EXPECT_THAT(Marked(Find<ui::CReportListCtrl>(dialog, "terminal"), false), ElementsAre("0023"));
        SaveScreenshot(dialog, "sync_swapped_user");
        Click(dialog, "Synchronize");
        EXPECT_FALSE(Button(dialog, "Synchronize").isEnabled());
        Click(dialog, "&Close");
    });
    Trigger(Frame(), "Run Synchronize");
    EXPECT_THAT(Held(), ElementsAre("0021", "0022"));
    // The server, and not only the dialog's reading of the counts, finds the terminal in step again.
    EXPECT_TRUE(RunUntil([&] {
        const server::NodeState state = m_site.Services().terminals.Get(kDoor);
        return state.status == NodeStatus::Normal && state.flags == 0;
    }));
    Trigger(Frame(), "Refresh");
    EXPECT_TRUE(RunUntil([&] { return ColumnTexts(terminals, 2).contains("Normal"); }));
    EXPECT_FALSE(Action(Frame(), "Run Synchronize").isEnabled());
}

// A difference of counts ticks its box, and a ticked box keeps Synchronize on offer whichever rows are chosen.
TEST_F(Sync, ATickedIndicatorOffersSynchronizeWithoutAChosenRow) {
    Seed({"0021", "0022"}, {});
    m_door->Edit([](TerminalState& state) { state.users.erase("0022"); });
    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        EXPECT_TRUE(Button(dialog, "User Count Error").isChecked());
        Click(dialog, "&Detail...");
        auto& server = Find<ui::CReportListCtrl>(dialog, "server");
        ASSERT_THAT(Marked(server, false), ElementsAre("0022"));
        server.clearSelection();
        EXPECT_TRUE(Button(dialog, "Synchronize").isEnabled());
        Click(dialog, "Cancel");
    });
    CSyncDlg(m_console->Context(), kDoor, &Frame()).Run();
}

// The terminal's flag that its timezones differ, where both versions agree and nothing else differs, is no difference.
TEST_F(Sync, TheTimezoneFlagAloneWithEqualVersionsIsNoDifference) {
    Seed({"0021"}, {});
    sdk::CPortiva& portiva = m_console->Context().session.Portiva();
    ASSERT_EQ(portiva.GetTimezone2(), kOk);
    ASSERT_EQ(portiva.get_NodeInfo()->SetTimezone2(CTimezoneCache::kServer), kOk);  // Flags every terminal
    ASSERT_EQ(m_console->Context().timezones.LoadTimezones(CTimezoneCache::kServer), kOk);
    const std::uint32_t version = m_console->Context().timezones.Set().version;
    m_door->Edit([&](TerminalState& state) { state.timezones.version = version; });
    NodeRow node;
    GetNodeStatus(m_console->Context(), kDoor, node);
    ASSERT_NE(node.state.flags & kNodeFlagTimezonesDiffer, 0U);
    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        EXPECT_FALSE(Button(dialog, "Mismatch Timezone").isChecked());
        EXPECT_FALSE(Button(dialog, "Synchronize").isEnabled());
        Click(dialog, "&Close");
    });
    CSyncDlg(m_console->Context(), kDoor, &Frame()).Run();
}

// The queue that cannot be read again after the users ends the run with the reload: the timezones are not resent.
TEST_F(Sync, AQueueThatCannotBeReadAgainSendsNoTimezones) {
    Seed({"0021"}, {});
    m_door->Edit([](TerminalState& state) { state.timezones.version = 7; });
    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        EXPECT_TRUE(Button(dialog, "Mismatch Timezone").isChecked());
        m_site.ExecuteSql("DROP VIEW HVGK_TERMINALSYNC_QUERY");
        Click(dialog, "Synchronize");
    });
    CSyncDlg(m_console->Context(), kDoor, &Frame()).Run();
    EXPECT_FALSE(Messages().Take().isEmpty());  // The failed reads were told
    EXPECT_EQ(m_door->State().timezones.version, 7U);
}

// A resend of the timezones that the terminal refuses shows nothing: the reload finds the mismatch again.
TEST_F(Sync, ARefusedTimezoneResendIsSilentAndTheMismatchStays) {
    Seed({"0021"}, {});
    m_door->Edit([](TerminalState& state) { state.timezones.version = 7; });
    for (const TerminalCommand command : {TerminalCommand::SetTimezones, TerminalCommand::SetTimezones2}) {
        m_door->Refuse(command, GKTERMINAL_ERR_SAVE_OPT, 10);
    }
    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        EXPECT_TRUE(Button(dialog, "Mismatch Timezone").isChecked());
        Click(dialog, "Synchronize");
        EXPECT_THAT(Messages().Take(), IsEmpty());
        EXPECT_TRUE(Button(dialog, "Mismatch Timezone").isChecked());
        EXPECT_EQ(FieldText(dialog, "Terminal Timezone Version:"), "7");
        Click(dialog, "Cancel");
    });
    CSyncDlg(m_console->Context(), kDoor, &Frame()).Run();
}

TEST_F(Sync, SynchronizeSendsTheQueuedEntriesAndTheServersTimezones) {
    m_site.AddUser({.id = "0024"});
    Seed({"0021"}, {});
    m_door->Refuse(TerminalCommand::RegisterUser, GKTERMINAL_ERR_SAVE_USER, 1);
    m_console->Context().session.Portiva().get_NodeInfo()->AddUserToNode(kDoor, "0024", true);
    ASSERT_TRUE(m_site.IsPending(kDoor, "0024"));
    m_door->Edit([](TerminalState& state) { state.timezones.version = 7; });

    const auto shown = WhenShown<CSyncDlg>([&](CSyncDlg& dialog) {
        EXPECT_EQ(FieldText(dialog, "Synchronize Error Count:"), "1");
        EXPECT_EQ(FieldText(dialog, "Terminal Timezone Version:"), "7");
        EXPECT_TRUE(Button(dialog, "Synchronize Error").isChecked());
        EXPECT_TRUE(Button(dialog, "Mismatch Timezone").isChecked());
        Click(dialog, "Synchronize");
        EXPECT_EQ(FieldText(dialog, "Success count: "), "1");
        EXPECT_EQ(FieldText(dialog, "Synchronize Error Count:"), "0");
        EXPECT_EQ(FieldText(dialog, "Terminal Timezone Version:"), FieldText(dialog, "Server Timezone Version:"));
        Click(dialog, "&Close");
    });
    CSyncDlg(m_console->Context(), kDoor, &Frame()).Run();
    EXPECT_FALSE(m_site.IsPending(kDoor, "0024"));
    EXPECT_TRUE(m_door->User("0024"));
}

TEST_F(Sync, ALockedTerminalStopsTheRunWithItsMessage) {
    m_site.AddUser({.id = "0024"});
    Seed({"0021"}, {"0023"});
    m_door->Edit([](TerminalState& state) { state.users.erase("0021"); });
    In<CUserListCompareDlg>("Compare User Lists...", [&](CUserListCompareDlg& dialog) {
        // Another console's assignment keeps the terminal for a while.
        ASSERT_EQ(CSiteClient(m_site)->get_NodeInfo()->AddUserToNode(kDoor, "0024", false), kOk);
        Click(dialog, "Synchronize");
        EXPECT_THAT(Messages().Take(),
                    ElementsAre("This terminal is currently locked by another Portiva. (Terminal ID:1)\nPlease try "
                                "again."));
        // The run ended at once, and the marks stand.
        EXPECT_THAT(Marked(Find<ui::CReportListCtrl>(dialog, "terminal"), true), ElementsAre("0023"));
        Click(dialog, "Close");
    });
    EXPECT_THAT(Held(), ElementsAre("0023", "0024"));
}

TEST_F(Sync, APendingEntryForADroppedTerminalStaysCheckedAndDeleteRemovesIt) {
    m_site.AddUser({.id = "0024"});
    Seed({"0021"}, {});
    m_door->Refuse(TerminalCommand::RegisterUser, GKTERMINAL_ERR_SAVE_USER);
    m_console->Context().session.Portiva().get_NodeInfo()->AddUserToNode(kDoor, "0024", true);
    ASSERT_TRUE(m_site.IsPending(kDoor, "0024"));
    m_door->Drop();

    CSyncListDlg list(m_console->Context(), &Frame());
    const auto shown = WhenShown<CSyncListDlg>([&](CSyncListDlg& dialog) {
        auto& entries = Find<ui::CReportListCtrl>(dialog);
        EXPECT_THAT(ColumnTexts(entries, 1), ElementsAre("0024"));
        EXPECT_FALSE(Button(dialog, "&Synchronize").isEnabled());
        Click(dialog, "Select all");
        SaveScreenshot(dialog, "sync_list");
        ExpectRefusal(dialog, "&Synchronize",
                      "1 of synchronization failed.\n\nThe terminal may not be connected properly or the server has "
                      "not recieved a successful response.");
        EXPECT_THAT(Marked(entries, true), ElementsAre("1"));

        Messages().WillAnswer(ui::Answer::Yes);
        Click(dialog, "&Delete");
        Messages().Take();
        EXPECT_EQ(entries.model()->rowCount(), 0);
        Click(dialog, "Cl&ose");
    });
    list.Run();
    EXPECT_FALSE(m_site.IsPending(kDoor, "0024"));
}

TEST_F(Sync, SynchronizeAllDataCountsTheUsersThatTheTerminalRefused) {
    std::vector<UserSeed> users;
    for (int user = 100; user < 140; ++user) {
        users.push_back({.id = fmt::format("{:04}", user), .links = {{kDoor, kSaved}}});
    }
    m_site.AddUsers(users);
    Seed({}, {});
    m_door->Refuse(TerminalCommand::RegisterUser, GKTERMINAL_ERR_SAVE_USER, 3);

    Messages().WillAnswer(ui::Answer::Yes);
    const auto end = WillEndWith("37 / 40", "3 / 3");
    Trigger(Frame(), "Synchronize All Data");
    EXPECT_THAT(Messages().Take(),
                ElementsAre("All users in terminal 1 will be erased and sent again from the server.\n\n"
                            "Do you want to continue?"));
    EXPECT_EQ(Held().size(), 37u);
    EXPECT_EQ(m_site.IsPending(kDoor, "0100") + m_site.IsPending(kDoor, "0101") + m_site.IsPending(kDoor, "0102"), 3);
}

}  // namespace
}  // namespace gk::console
