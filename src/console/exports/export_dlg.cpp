#include "console/exports/export_dlg.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "console/shell/session/reconnect_queue.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

/// Enough for the window to appear before the first request blocks.
constexpr std::chrono::milliseconds kStartDelay{80};
constexpr int kBarCharacters = 60;

}  // namespace

void CExportDlg::Run(const Context& context, const ExportTexts& texts, const Work& work, QWidget* parent) {
    const auto hold = context.reconnects.Hold();
    CExportDlg dialog(context, texts, parent);
    QTimer::singleShot(kStartDelay, &dialog, [&] {
        work(dialog);
        dialog.accept();
    });
    dialog.exec();
}

CExportDlg::CExportDlg(const Context& context, const ExportTexts& texts, QWidget* parent)
    : QDialog(parent), m_context(context), m_ctlProgress(new QProgressBar) {
    setWindowTitle(texts.caption);
    m_ctlProgress->setTextVisible(false);
    m_ctlProgress->setMinimumWidth(fontMetrics().averageCharWidth() * kBarCharacters);
    m_ctlProgress->setRange(0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(ui::MakePlainLabel(texts.message));
    layout->addWidget(m_ctlProgress);
}

void CExportDlg::SetRange(int steps) {
    m_ctlProgress->setRange(0, std::max(steps, 1));
    m_ctlProgress->setValue(0);
}

void CExportDlg::Step() {
    m_ctlProgress->setValue(std::min(m_ctlProgress->value() + 1, m_ctlProgress->maximum()));
}

std::unique_ptr<CExportFile> CExportDlg::Create(const QString& path, Encoding encoding) {
    auto file = std::make_unique<CExportFile>(path, encoding);
    if (file->Error().isEmpty()) return file;
    m_context.messages.Warn(WriteFailureText(*file));
    return nullptr;
}

bool CExportDlg::Finish(CExportFile& file) {
    if (file.Commit()) return true;
    m_context.messages.Warn(WriteFailureText(file));
    return false;
}

QString CExportDlg::WriteFailureText(const CExportFile& file) {
    return tr("Failed to write the file %1.\n\n%2").arg(file.Path(), file.Error());
}

}  // namespace gk::console
