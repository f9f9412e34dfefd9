// Sending a logo to terminals and looking at the one that a terminal holds, against the real server and virtual
// terminals.

#include <cstring>
#include <filesystem>

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "console/operations/logo_download_dlg.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto kUnsupported = "Failed to read logo image ( not supported logo image format )";

TEST(LogoBitmap, IsJudgedByTheSizeDepthAndEncodingInItsInformationHeader) {
    struct Case {
        const char* what;
        std::function<void(BitmapHeaders&)> change;
        std::size_t size = sizeof(GKLogoBitmap);
        bool valid;
    };
    const Case cases[] = {
        {"as terminals give it", [](BitmapHeaders&) {}, sizeof(GKLogoBitmap), true},
        {"a larger information header", [](BitmapHeaders& headers) { headers.infoSize = 124; }, 530, true},
        {"more bytes after the pixels", [](BitmapHeaders&) {}, sizeof(GKLogoBitmap) + 2, true},
        {"81 pixels wide", [](BitmapHeaders& headers) { headers.width = 81; }, sizeof(GKLogoBitmap), false},
        {"31 pixels high", [](BitmapHeaders& headers) { headers.height = 31; }, sizeof(GKLogoBitmap), false},
        {"top row first", [](BitmapHeaders& headers) { headers.height = -kLogoHeight; }, sizeof(GKLogoBitmap), false},
        {"four bits deep", [](BitmapHeaders& headers) { headers.bitsPerPixel = 4; }, sizeof(GKLogoBitmap), false},
        {"run-length encoded", [](BitmapHeaders& headers) { headers.compression = 1; }, sizeof(GKLogoBitmap), false},
        {"no bitmap",
         [](BitmapHeaders& headers) {
             headers.signature = {'M', 'Z'};
         },
         sizeof(GKLogoBitmap), false},
        {"cut within its headers", [](BitmapHeaders&) {}, sizeof(BitmapHeaders) - 1, false},
    };
    for (const Case& test : cases) {
        BitmapHeaders headers{.width = kLogoWidth, .height = kLogoHeight, .bitsPerPixel = 1};
        test.change(headers);
        std::string file(std::max(test.size, sizeof(headers)), '\0');
        std::memcpy(file.data(), &headers, sizeof(headers));
        file.resize(test.size);
        EXPECT_EQ(CLogoDownloadDlg::IsValidLogoBitmap(file), test.valid) << test.what;
    }
}

class LogoDownload : public COperationTest {
protected:
    /// A monochrome bitmap file with a black bar across its top.
    QString WriteBitmap(const QString& name, QSize size) {
        QImage image(size, QImage::Format_Mono);
        image.fill(1);
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, 0, 0);
        }
        QString path = m_folder.filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    static void ChooseBitmap(const QWidget& dialog, const QString& path) {
        const auto chosen = WhenShown<QFileDialog>([&](QFileDialog& files) {
            Find<QLineEdit>(files, "fileNameEdit").setText(path);
            Click(files, "Save");
        });
        Click(dialog, "...");
    }

    static QImage Preview(const QWidget& dialog) {
        return Find<QLabel>(dialog, "preview").pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }

    /// What is left in the home's folder of temporary files.
    std::vector<std::filesystem::path> TemporaryFiles() {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path folder = m_console->Context().home.Folder("temp");
        if (!std::filesystem::exists(folder)) return files;
        std::ranges::copy(std::filesystem::directory_iterator(folder), std::back_inserter(files));
        return files;
    }

    QTemporaryDir m_folder;
};

TEST_F(LogoDownload, RefusesAWrongSizeAndSendsTheLogoThatFits) {
    const QString wide = WriteBitmap("wide.bmp", {81, 32});
    const QString logo = WriteBitmap("logo.bmp", {80, 32});

    ShowTerminals({1, 2});
    In<CLogoDownloadDlg>("Download Logo...", [&](CLogoDownloadDlg& dialog) {
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]", "3 [ ]"));
        Click(dialog, "Apply");
        EXPECT_THAT(Messages().Take(), ElementsAre("Please select a log file."));

        ChooseBitmap(dialog, wide);
        EXPECT_THAT(Messages().Take(), ElementsAre(kUnsupported));
        EXPECT_EQ(FieldText(dialog, "Location: "), "");

        // Named without its extension, which is the bitmap's.
        ChooseBitmap(dialog, m_folder.filePath("logo"));
        EXPECT_EQ(FieldText(dialog, "Location: "), logo);
        EXPECT_FALSE(Preview(dialog).isNull());
        Door(2).Disconnect();
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [x] Fail", "3 [ ]"));
        EXPECT_EQ(Button(dialog, "Retry").text(), "&Retry");
        EXPECT_THAT(Labels(dialog), testing::Contains("100%"));
        SaveScreenshot(dialog, "logo_download");
        dialog.reject();
    });
    // The bar across the top row, and nothing below it.
    const GKTerminalLogo sent = Door(1).State().logo;
    EXPECT_NE(sent[0], sent[kLogoWidth / 8]);
    EXPECT_NE(Door(2).State().logo, sent);
}

TEST_F(LogoDownload, ShowsTheLogoOfTheOneSelectedTerminalAndLeavesNoFile) {
    CSiteClient manager(m_site);
    ASSERT_EQ(manager->get_NodeInfo()->SetNodeLogo(3, WriteBitmap("logo.bmp", {80, 32}).toStdString()), kOk);

    ShowTerminals({3});
    In<CLogoDownloadDlg>("Download Logo...", [&](CLogoDownloadDlg& dialog) {
        const QImage shown = Preview(dialog);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(shown.pixel(0, shown.height() - 1), qRgb(255, 255, 255));
        EXPECT_THAT(TemporaryFiles(), IsEmpty());
        dialog.reject();
    });
}

}  // namespace
}  // namespace gk::console
