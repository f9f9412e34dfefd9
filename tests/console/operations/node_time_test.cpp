// Setting the terminals' clocks to the server's, against the real server and virtual terminals.

#include "console/operations/node_time_dlg.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

class NodeTime : public COperationTest {
protected:
    std::vector<std::size_t> ClockCommands() {
        std::vector<std::size_t> counts;
        for (const auto& [node, door] : m_doors) {
            counts.push_back(door->Commands(TerminalCommand::SetTime).size());
        }
        return counts;
    }
};

TEST_F(NodeTime, RetrySetsOnlyTheClockThatFailed) {
    ShowTerminals({1, 2, 3});
    In<CNodeTimeDlg>("Time Settings...", [&](CNodeTimeDlg& dialog) {
        EXPECT_FALSE(FieldText(dialog, "Current server time: ").isEmpty());
        Door(2).Disconnect();

        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [x] Fail", "3 [ ] Success"));
        EXPECT_THAT(Labels(dialog), testing::Contains("100%"));
        EXPECT_EQ(Button(dialog, "Retry").text(), "&Retry");
        EXPECT_THAT(ClockCommands(), ElementsAre(1, 0, 1));
        SaveScreenshot(dialog, "node_time");

        ASSERT_EQ(Door(2).LogIn(m_site.TerminalPort()), NodeStatus::Normal);
        Click(dialog, "Retry");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success", "3 [ ] Success"));
        EXPECT_THAT(ClockCommands(), ElementsAre(1, 1, 1));
        dialog.reject();
    });
}

// Enter goes to the button that has the keyboard, as Space does; Apply is only the default of the other fields.
TEST_F(NodeTime, EnterPressesTheButtonThatHasTheKeyboardAndNotApply) {
    ShowTerminals({1});
    In<CNodeTimeDlg>("Time Settings...", [&](CNodeTimeDlg& dialog) {
        ASSERT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [ ]", "3 [ ]"));
        auto& initialize = Button(dialog, "Initialize");
        initialize.setFocus();
        Press(initialize, Qt::Key_Return);
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ]", "2 [ ]", "3 [ ]"));
        EXPECT_THAT(ClockCommands(), ElementsAre(0, 0, 0));

        ClickCell(dialog.Runner().List(), 0);
        Press(dialog.Runner().List(), Qt::Key_Space);
        ASSERT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [ ]", "3 [ ]"));
        Press(dialog.Runner().List(), Qt::Key_Return);
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ]", "3 [ ]"));
        EXPECT_THAT(ClockCommands(), ElementsAre(1, 0, 0));
        dialog.reject();
    });
}

}  // namespace
}  // namespace gk::console
