// The runner of the dialogs that act on several terminals, setting real clocks through the server.

#include "console/shared/node_runner.h"

#include <gmock/gmock.h>

#include <QBoxLayout>
#include <QPushButton>

#include "console/shell/session/server_session.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr int kResultColumn = 2;  // After ID and name

/// What the clock dialog is: Apply sets the checked terminals to the server's time.
class CClockDialog final : public QDialog {
public:
    CClockDialog(const Context& context, const CNodeRunner::Options& options)
        : runner(new CNodeRunner(context, options)) {
        auto* apply = new QPushButton("&Apply");
        auto* initialize = new QPushButton("&Initialize");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(runner);
        layout->addWidget(apply);
        layout->addWidget(initialize);
        runner->SetRetryButton(*apply);
        connect(runner, &CNodeRunner::CheckedChanged, apply,
                [this, apply] { apply->setEnabled(runner->HasChecked()); });
        connect(apply, &QPushButton::clicked, this, [this, &context] {
            runner->Run([&context](NodeId node) {
                return context.session.Portiva().get_NodeInfo()->SetNodeCurrentTime(node, OleDate());
            });
        });
        connect(initialize, &QPushButton::clicked, this, [this] { runner->Initialize(); });
    }

    CNodeRunner* runner;
};

class NodeRunner : public CScreenTest {
protected:
    NodeRunner() {
        for (const NodeId node : {1, 2, 3}) {
            m_doors.push_back(&m_site.AddTerminal({.node = node}));
        }
    }

    /// Opens the dialog with these terminals selected in the terminal view.
    CClockDialog& OpenDialog(const std::vector<NodeId>& selected, const CNodeRunner::Options& options = {},
                             std::string_view operatorId = CSite::kManagerId) {
        m_dialog.reset();
        ui::CReportListCtrl& view = Open("Terminal Management", {}, operatorId);
        view.clearSelection();
        for (const NodeId node : selected) {
            const QModelIndex row = view.model()->index(m_console->Context().views.Terminals()->FindRow(node), 0);
            view.selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        m_dialog.emplace(m_console->Context(), options);
        EXPECT_TRUE(m_dialog->runner->Fill());
        ShowWindow(*m_dialog);
        return *m_dialog;
    }

    /// Each row's ID, tick and result, in the order of the IDs.
    QStringList Rows() const {
        QStringList rows;
        for (const RunnerRow& row : m_dialog->runner->List().Model().Rows()) {
            rows.append(QString("%1 %2 %3").arg(row.node.id).arg(row.checked ? "[x]" : "[ ]", row.result).trimmed());
        }
        rows.sort();
        return rows;
    }

    /// How often each terminal has been told the time.
    std::vector<std::size_t> ClockCommands() const {
        std::vector<std::size_t> counts;
        for (const CVirtualTerminal* door : m_doors) {
            counts.push_back(door->Commands(TerminalCommand::SetTime).size());
        }
        return counts;
    }

    std::vector<CVirtualTerminal*> m_doors;
    std::optional<CClockDialog> m_dialog;
};

TEST_F(NodeRunner, RetriesOnlyWhatFailedWhateverTheOrderOfTheList) {
    CClockDialog& dialog = OpenDialog({1, 3}, {.initializeLayout = NodeLayout::Operation, .progress = true});
    EXPECT_THAT(Rows(), ElementsAre("1 [x]", "2 [ ]", "3 [x]"));
    Click(dialog, "Select all");
    m_doors[1]->Disconnect();

    Click(dialog, "Apply");
    EXPECT_THAT(Rows(), ElementsAre("1 [ ] Success", "2 [x] Fail", "3 [ ] Success"));
    EXPECT_THAT(ClockCommands(), ElementsAre(1, 0, 1));
    EXPECT_EQ(Button(dialog, "Retry").text(), "&Retry");
    EXPECT_THAT(Labels(dialog), testing::Contains("100%"));
    EXPECT_FALSE(Button(dialog, "Select all").isChecked());
    SaveScreenshot(dialog, "node_runner");

    ui::CReportListCtrl& list = dialog.runner->List();
    list.SortColumn(kResultColumn, Qt::DescendingOrder);
    ASSERT_EQ(m_doors[1]->LogIn(m_site.TerminalPort()), NodeStatus::Normal);
    Click(dialog, "Retry");
    EXPECT_THAT(Rows(), ElementsAre("1 [ ] Success", "2 [ ] Success", "3 [ ] Success"));
    EXPECT_THAT(ClockCommands(), ElementsAre(1, 1, 1));

    Click(dialog, "Initialize");
    EXPECT_THAT(Rows(), ElementsAre("1 [ ]", "2 [ ]", "3 [ ]"));
    EXPECT_EQ(Button(dialog, "Apply").text(), "&Apply");
    EXPECT_FALSE(Button(dialog, "Apply").isEnabled());
}

TEST_F(NodeRunner, QueueKeepsItsTargetsWhenTheListIsSortedBetweenThem) {
    CClockDialog& dialog = OpenDialog({1, 2, 3}, {.queued = true});
    QStringList steps;
    QObject::connect(dialog.runner, &CNodeRunner::RowDone, dialog.runner, [&](NodeId node) {
        steps.append(QString::number(node));
        // The operator clicks the header while the first terminal is done.
        if (steps.size() == 1) dialog.runner->List().SortColumn(0, Qt::DescendingOrder);
    });
    bool finished = false;
    QObject::connect(dialog.runner, &CNodeRunner::Finished, dialog.runner, [&] { finished = true; });

    Click(dialog, "Apply");
    EXPECT_FALSE(finished);
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_THAT(steps, ElementsAre("1", "2", "3"));
    EXPECT_THAT(ClockCommands(), ElementsAre(1, 1, 1));
    EXPECT_THAT(ColumnTexts(dialog.runner->List(), 0), ElementsAre("3", "2", "1"));
    EXPECT_THAT(Rows(), ElementsAre("1 [ ] Success", "2 [ ] Success", "3 [ ] Success"));
}

TEST_F(NodeRunner, AMissingRightEndsTheRunWithOneMessageOrFailsEachTerminal) {
    constexpr auto kView = static_cast<std::uint32_t>(Right::View);
    CSiteClient manager(m_site);
    const std::int32_t privilege = manager.AddPrivilege({.terminal = kView});
    manager.AddUser({.id = "0002", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    for (const NodeId node : {1, 3}) {
        ASSERT_EQ(manager->get_PrivInfo()->AddNodeToPrivNode(privilege, node), kOk);
    }

    struct Case {
        CNodeRunner::MissingRight policy;
        std::vector<const char*> messages;
        std::vector<const char*> rows;
        QString apply;
    };
    const Case cases[] = {
        {CNodeRunner::MissingRight::EndsRun,
         {"you don't have the privilege about this function. \n\nPlease ask the system administrator."},
         {"1 [x]", "3 [x]"},
         "&Apply"},
        {CNodeRunner::MissingRight::FailsRow, {}, {"1 [x] Fail(0x20010011)", "3 [x] Fail(0x20010011)"}, "&Retry"},
    };
    for (const Case& test : cases) {
        CClockDialog& dialog =
            OpenDialog({1, 3}, {.failureText = CNodeRunner::FailTextWithCode, .missingRight = test.policy}, "0002");
        EXPECT_THAT(Rows(), ElementsAre("1 [x]", "3 [x]"));
        Click(dialog, "Apply");
        EXPECT_THAT(Messages().Take(), testing::ElementsAreArray(test.messages));
        EXPECT_THAT(Rows(), testing::ElementsAreArray(test.rows));
        EXPECT_EQ(Button(dialog, test.apply.mid(1)).text(), test.apply);
        EXPECT_THAT(ClockCommands(), ElementsAre(0, 0, 0));
    }
}

}  // namespace
}  // namespace gk::console
