#include "console/operations/logo_download_dlg.h"

#include <cstring>

#include <QFormLayout>
#include <QGroupBox>

#include "console/shared/logo_preview.h"
#include "console/shell/forms/save_file.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "platform/file.h"
#include "protocol/terminal_images.h"

namespace gk::console {
namespace {

/// The preview is drawn larger than the terminal's screen, which is too small to judge on a monitor.
constexpr int kPreviewScale = 2;

}  // namespace

CLogoDownloadDlg::CLogoDownloadDlg(const Context& context, QWidget* parent)
    : COperationDlg(
          context,
          {.title = tr("Logo Downloads"),
           .runner = {.layout = NodeLayout::Operation, .initializeLayout = NodeLayout::Operation, .progress = true}},
          parent),
      m_preview(new QLabel) {
    m_preview->setObjectName("preview");
    m_preview->setFixedSize(kLogoWidth * kPreviewScale + 2, kLogoHeight * kPreviewScale + 2);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAlignment(Qt::AlignCenter);

    auto* group = new QGroupBox(tr("Logo information"));
    auto* form = new QFormLayout(group);
    form->addRow(m_preview);
    m_path.AddTo(*form, tr("Location: "));
    AddFields(group, true);

    connect(m_path.browse, &QPushButton::clicked, this, &CLogoDownloadDlg::Browse);
    connect(&Runner().List(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Silent on failure: the operator only wanted a look.
        ShowNodeLogo(Runner().List().Model().At(index.row()).node.id);
    });
    SetOperation([&context, this](NodeId node) {
        return context.session.Portiva().get_NodeInfo()->SetNodeLogo(node, m_path.location->text().toStdString());
    });
}

bool CLogoDownloadDlg::Fill() {
    if (!COperationDlg::Fill()) return false;
    if (Runner().ViewSelection().size() != 1) return true;
    const NodeId node = Runner().ViewSelection().front();
    if (const ResultCode code = ShowNodeLogo(node); code != kOk) {
        m_context.errors.ShowNodeError(tr("Failed to retrieve logo data from terminal. (Terminal ID: %1)").arg(node),
                                       node, code);
    }
    return true;
}

bool CLogoDownloadDlg::IsValidLogoBitmap(std::string_view file) {
    if (file.size() < sizeof(BitmapHeaders)) return false;
    BitmapHeaders headers;
    std::memcpy(static_cast<void*>(&headers), file.data(), sizeof(headers));
    constexpr BitmapHeaders kUsual;
    // The height is the picture's as it stands: -32 would be one stored top row first, which is not how logos go.
    return headers.signature == kUsual.signature && headers.width == kLogoWidth && headers.height == kLogoHeight &&
           headers.bitsPerPixel == 1 && headers.compression == 0;
}

void CLogoDownloadDlg::Browse() {
    const QString path = ChooseSavePath(
        *this,
        {.filter = tr("Bitmap Files (*.bmp)"), .extension = "bmp", .onlyExtension = true, .confirmOverwrite = false});
    if (path.isEmpty()) return;
    const std::optional<std::string> file = ReadFile(path.toStdString());
    if (!file || !IsValidLogoBitmap(*file)) {
        m_context.messages.Warn(tr("Failed to read logo image ( not supported logo image format )"));
        return;
    }
    m_path.location->setText(path);
    ShowPreview(QImage::fromData(reinterpret_cast<const uchar*>(file->data()), static_cast<int>(file->size()), "BMP"));
}

bool CLogoDownloadDlg::BeforeRun() {
    if (!m_path.location->text().isEmpty()) return true;
    m_context.messages.Warn(tr("Please select a log file."));
    return false;
}

ResultCode CLogoDownloadDlg::ShowNodeLogo(NodeId node) {
    const NodeLogo logo = ReadNodeLogo(m_context, node);
    if (logo.code != kOk) return logo.code;
    ShowPreview(logo.image);
    m_path.location->clear();
    return kOk;
}

void CLogoDownloadDlg::ShowPreview(const QImage& image) {
    m_preview->setPixmap(QPixmap::fromImage(image.scaled(image.size() * kPreviewScale)));
}

}  // namespace gk::console
