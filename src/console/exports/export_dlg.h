#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QProgressBar>

#include "console/exports/export_file.h"
#include "console/shell/context.h"

namespace gk::console {

/// What the progress window of an export says.
struct ExportTexts {
    QString caption;
    QString message;
};

/// The small window that every export shows while it writes, and the writer's tie to the operator: it steps the bar,
/// and tells him when a file cannot be written. The export runs on the window thread once the window is on screen,
/// and the window closes itself when it ends. An operator who closes it before then stops the export before it begins.
class CExportDlg final : public QDialog {
    Q_OBJECT

public:
    using Work = std::function<void(CExportDlg&)>;

    static void Run(const Context& context, const ExportTexts& texts, const Work& work, QWidget* parent);

    const Context& GetContext() const { return m_context; }

    /// Starts the bar again, for this many steps.
    void SetRange(int steps);
    /// Repaints at once when the bar moves: the window thread is not free to.
    void Step();

    /// The draft of a file. Nothing when it cannot be created, which the operator has been told.
    std::unique_ptr<CExportFile> Create(const QString& path, Encoding encoding = Encoding::Utf8);

    /// Puts the file in place. False when that failed, which the operator has been told.
    bool Finish(CExportFile& file);

    /// What the operator is told of a file that cannot be written.
    static QString WriteFailureText(const CExportFile& file);

private:
    CExportDlg(const Context& context, const ExportTexts& texts, QWidget* parent);

    const Context& m_context;
    QProgressBar* m_ctlProgress;
};

}  // namespace gk::console
