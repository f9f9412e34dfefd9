// Writing a firmware image into terminals, against the real server and virtual terminals.

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "console/operations/firmware_update_dlg.h"
#include "console/shell/session/server_session.h"
#include "platform/file.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr ResultCode kRefused = GKTERMINAL_ERR_DELETE_FP;
constexpr int kVersionColumn = 2;
constexpr int kResultColumn = 3;

class FirmwareUpdate : public COperationTest {
protected:
    FirmwareUpdate() : COperationTest({1, 2}) {}

    /// Names the image in the file dialog of "...".
    static void ChooseImage(const QWidget& dialog, const QString& path) {
        const auto chosen = WhenShown<QFileDialog>([&](QFileDialog& files) {
            Find<QLineEdit>(files, "fileNameEdit").setText(path);
            Click(files, "Save");
        });
        Click(dialog, "...");
    }

    /// Records each state of the rows' "Firmware Version" and "Result" columns, as "version | result".
    static void Record(const CNodeRunner& runner, std::map<NodeId, QStringList>& states) {
        const ui::CTableModel<RunnerRow>& model = runner.List().Model();
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &runner, [&](const QModelIndex& first) {
            const QString state = model.index(first.row(), kVersionColumn).data().toString() + " | " +
                                  model.index(first.row(), kResultColumn).data().toString();
            QStringList& row = states[model.At(first.row()).node.id];
            if (row.isEmpty() || row.back() != state) row.append(state);
        });
    }

    QTemporaryDir m_folder;
};

TEST_F(FirmwareUpdate, WritesEachTickedTerminalByItsIdWhateverTheListsOrder) {
    const Bytes image(10'000, 0x5A);
    const QString path = m_folder.filePath("image.bin");
    ReplaceFile(path.toStdString(), {reinterpret_cast<const char*>(image.data()), image.size()});
    Door(1).Refuse(TerminalCommand::BeginFirmware, kRefused);

    ShowTerminals({1, 2});
    In<CFirmwareUpdateDlg>("Update Firmware...", [&](CFirmwareUpdateDlg& dialog) {
        CNodeRunner& runner = dialog.Runner();
        // Both ticked as in the view, but one row highlighted, the list having a single selection.
        EXPECT_THAT(Rows(runner), ElementsAre("1 [x]", "2 [x]"));
        EXPECT_EQ(runner.List().selectionModel()->selectedRows().size(), 1);
        Click(dialog, "Apply");
        EXPECT_THAT(Messages().Take(), ElementsAre("Please enter the file path."));

        // Any other extension becomes the image's own.
        ChooseImage(dialog, m_folder.filePath("image.dat"));
        EXPECT_EQ(FieldText(dialog, "Location:"), path);

        EXPECT_THAT(ColumnTexts(runner.List(), kVersionColumn), ElementsAre("2.576 - 01", "2.576 - 01"));
        std::map<NodeId, QStringList> states;
        Record(runner, states);
        QObject::connect(&runner, &CNodeRunner::RowDone, &runner, [&](NodeId node) {
            if (node == 1) runner.List().SortColumn(0, Qt::DescendingOrder);
        });
        Click(dialog, "Apply");
        ASSERT_TRUE(RunUntil([&] { return !runner.IsRunning(); }));
        const QStringList rows = Rows(runner);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_TRUE(rows[0].startsWith("1 [x] Fail(0x")) << rows[0].toStdString();
        EXPECT_EQ(rows[1], "2 [ ] Success");
        // The version is emptied at the terminal's turn, and stays empty after a failure; after a success the
        // terminal is restarting with the new one.
        EXPECT_THAT(states[1],
                    ElementsAre("2.576 - 01 | ", "2.576 - 01 | In progress", " | In progress", " | " + rows[0].mid(6)));
        EXPECT_THAT(states[2], ElementsAre("2.576 - 01 | ", "2.576 - 01 | In progress", " | In progress",
                                           "In progress | In progress", "In progress | Success"));
        EXPECT_TRUE(runner.List().selectionModel()->selectedRows().isEmpty());
        EXPECT_EQ(Button(dialog, "Retry").text(), "&Retry");
        EXPECT_THAT(Labels(dialog), testing::Contains("100%"));
        SaveScreenshot(dialog, "firmware_update");

        // The terminal states its new version when it logs in again.
        Door(2).Disconnect();
        ASSERT_EQ(Door(2).LogIn(m_site.TerminalPort()), NodeStatus::Normal);
        ASSERT_TRUE(RunUntil([&] { return states[2].back() == "2.576 | Success"; })) << states[2].back().toStdString();

        Click(dialog, "Initialize");
        EXPECT_THAT(Rows(runner), ElementsAre("1 [ ]", "2 [ ]"));
        EXPECT_EQ(FieldText(dialog, "Location:"), "");
        dialog.reject();
    });
    EXPECT_EQ(Door(2).State().firmware, image);
    EXPECT_TRUE(Door(1).State().firmware.empty());
}

TEST_F(FirmwareUpdate, ClosingBetweenTerminalsStopsTheQueueAndTheServerDropsTheImage) {
    const QString path = m_folder.filePath("image.bin");
    ReplaceFile(path.toStdString(), std::string(5'000, '\1'));

    ShowTerminals({1, 2});
    In<CFirmwareUpdateDlg>("Update Firmware...", [&](CFirmwareUpdateDlg& dialog) {
        ChooseImage(dialog, path);
        QObject::connect(&dialog.Runner(), &CNodeRunner::RowDone, &dialog, [&] { Click(dialog, "Close"); });
        Click(dialog, "Apply");
        ASSERT_TRUE(RunUntil([&] { return !dialog.isVisible(); }));
    });
    EXPECT_FALSE(Door(1).State().firmware.empty());
    // The server has no image left to write for this console.
    EXPECT_EQ(m_console->Context().session.Portiva().get_NodeInfo()->UpdateFirmwareToNode(2),
              GKSERVER_ERROR_NOFIRMWARE);
    EXPECT_TRUE(Door(2).State().firmware.empty());
}

}  // namespace
}  // namespace gk::console
