// Forcing doors open and shut, against the real server and virtual terminals.

#include "console/operations/door_control_dlg.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto kOpenQuestion = "You will open your selecting Terminals by force. Do you Open Terminals Really?";
constexpr auto kNoRight = "you don't have the privilege about this function. \n\nPlease ask the system administrator.";

class DoorControl : public COperationTest {
protected:
    DoorControl() : COperationTest({1, 2}) { m_setup.settings.Set(GK_GATE_CONTROL, 1); }

    void Control(const std::vector<NodeId>& selected, const std::function<void(CDoorControlDlg&)>& script,
                 std::string_view operatorId = CSite::kManagerId) {
        ShowTerminals(selected, m_setup, operatorId);
        In<CDoorControlDlg>("Door control", [&](CDoorControlDlg& dialog) {
            script(dialog);
            dialog.reject();
        });
    }

    std::vector<GateCommand> GateCommands(NodeId node) { return Door(node).State().gateCommands; }

    ConsoleSetup m_setup;
};

TEST_F(DoorControl, OpensTheTickedDoorsOnceTheOperatorHasSaidYes) {
    Control({1, 2}, [&](CDoorControlDlg& dialog) {
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]"));
        SaveScreenshot(dialog, "door_control");

        Messages().WillAnswer(ui::Answer::No);
        Click(dialog, "Open Door");
        EXPECT_THAT(Messages().Take(), ElementsAre(kOpenQuestion));
        EXPECT_THAT(GateCommands(1), IsEmpty());

        Messages().WillAnswer(ui::Answer::Yes);
        Click(dialog, "Open Door");
        Messages().Take();
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
        EXPECT_THAT(GateCommands(1), ElementsAre(GateCommand::Open));
        EXPECT_THAT(GateCommands(2), ElementsAre(GateCommand::Open));

        // Nothing is ticked now: the question is asked, the results are cleared, and no door hears of it.
        Messages().WillAnswer(ui::Answer::Yes);
        Click(dialog, "Close Door");
        Messages().Take();
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ]", "2 [ ]"));
        EXPECT_THAT(GateCommands(1), ElementsAre(GateCommand::Open));
    });
}

TEST_F(DoorControl, WithoutTheDoorRightTheOperatorIsToldOnceAndNoDoorMoves) {
    AddScopedOperator(Right::View, {1, 2});
    Control(
        {1, 2},
        [&](CDoorControlDlg& dialog) {
            EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]"));
            Messages().WillAnswer(ui::Answer::Yes);
            Click(dialog, "Open Door");
            EXPECT_THAT(Messages().Take(), ElementsAre(kOpenQuestion, kNoRight));
            EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]"));
        },
        "0002");
    EXPECT_THAT(GateCommands(1), IsEmpty());
    EXPECT_THAT(GateCommands(2), IsEmpty());
}

}  // namespace
}  // namespace gk::console
