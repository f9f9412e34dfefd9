#pragma once

#include <functional>
#include <stop_token>

#include <QDialog>

#include "fingerprint/hxbio_api.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace gk::ui {

/// Leads the operator through one use of the fingerprint reader: what to do next, what the reader saw and how good
/// that was.
class CCaptureDlg final : public QDialog {
    Q_OBJECT

public:
    enum class Task { Capture, Enroll, Adjust };
    using Operation = std::function<fingerprint::Result(const fingerprint::CaptureObserver&)>;

    explicit CCaptureDlg(Task task, QWidget* parent = nullptr);

    /// Runs the operation on a thread of its own and shows the dialog until it has ended. Closing the dialog cancels
    /// it.
    fingerprint::Result Run(const Operation& operation);

signals:
    /// The reader has seen a finger, usable or not.
    void ImpressionShown();

private:
    static QString Title(Task task);
    QString Prompt(const fingerprint::CaptureProgress& progress) const;
    static QString Verdict(fingerprint::CaptureStep step);
    void ShowProgress(const fingerprint::CaptureProgress& progress);
    void ShowImage(const fingerprint::Image& image);

    Task m_task;
    QLabel* m_image;
    QLabel* m_prompt;
    QLabel* m_verdict;
    QProgressBar* m_quality;
    QPushButton* m_finishButton = nullptr;
    std::stop_source m_finish;
};

}  // namespace gk::ui
