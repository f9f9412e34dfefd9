// Writing a firmware image into terminals, against the real server and virtual terminals.

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "console/operations/firmware_update_dlg.h"
#include "platform/file.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr ResultCode kRefused = GKTERMINAL_ERR_DELETE_FP;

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
        Click(dialog, "Apply");
        EXPECT_THAT(Messages().Take(), ElementsAre("Please enter the file path."));

        // Any other extension becomes the image's own.
        ChooseImage(dialog, m_folder.filePath("image.dat"));
        EXPECT_EQ(FieldText(dialog, "Location:"), path);

        QObject::connect(&runner, &CNodeRunner::RowDone, &runner, [&](NodeId node) {
            if (node == 1) runner.List().SortColumn(0, Qt::DescendingOrder);
        });
        Click(dialog, "Apply");
        ASSERT_TRUE(RunUntil([&] { return !runner.IsRunning(); }));
        const QStringList rows = Rows(runner);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_TRUE(rows[0].startsWith("1 [x] Fail(0x")) << rows[0].toStdString();
        EXPECT_EQ(rows[1], "2 [ ] Success");
        EXPECT_EQ(Button(dialog, "Retry").text(), "&Retry");
        EXPECT_THAT(Labels(dialog), testing::Contains("100%"));
        SaveScreenshot(dialog, "firmware_update");

        Click(dialog, "Initialize");
        EXPECT_THAT(Rows(runner), ElementsAre("1 [ ]", "2 [ ]"));
        EXPECT_EQ(FieldText(dialog, "Location:"), "");
        dialog.reject();
    });
    EXPECT_EQ(Door(2).State().firmware, image);
    EXPECT_TRUE(Door(1).State().firmware.empty());
}

TEST_F(FirmwareUpdate, ClosingBetweenTerminalsStopsTheQueue) {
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
    EXPECT_TRUE(Door(2).State().firmware.empty());
}

}  // namespace
}  // namespace gk::console
