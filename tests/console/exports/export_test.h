#pragma once

#include <QFileDialog>
#include <QLineEdit>

#include "console/exports/export_dlg.h"
#include "platform/file.h"
#include "tests/console/shared/screen_test.h"

namespace gk::testkit {

/// Exports as the operator does: a command, a file name in the file dialog, and the bytes that it gives.
class CExportTest : public CScreenTest {
protected:
    explicit CExportTest(const SiteSetup& setup = {}, std::string_view managerId = CSite::kManagerId)
        : CScreenTest(setup, managerId) {}

    std::string Folder() const { return m_site.Home().Root(); }
    std::string PathOf(const std::string& name) const { return Folder() + "/" + name; }

    /// Names the file in the command's file dialog and waits for the export to end.
    /// Without a picture's name no picture is taken: for an export run by somebody who may not write where the
    /// pictures go.
    void Export(const QString& command, const std::string& path, const QString& picture = "export_progress") {
        const auto save = WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            Find<QLineEdit>(dialog, "fileNameEdit").setText(QString::fromStdString(path));
            Click(dialog, "Save");
        });
        // The export runs while the script waits, and ends the dialog itself.
        const auto progress = WhenShown<console::CExportDlg>([&](console::CExportDlg& dialog) {
            if (!picture.isEmpty()) SaveScreenshot(dialog, picture);
            EXPECT_TRUE(RunUntil([&] { return !dialog.isVisible(); }));
        });
        Trigger(Frame(), command);
    }

    /// What the file holds; "missing" when there is none.
    std::string Bytes(const std::string& name) const { return ReadFile(PathOf(name)).value_or("missing"); }
};

}  // namespace gk::testkit
