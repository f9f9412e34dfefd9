#include "ui/client/capture_dlg.h"

#include <thread>

#include <QFormLayout>
#include <QProgressBar>
#include <QPushButton>

#include "ui/forms.h"
#include "ui/icons.h"

namespace gk::ui {
namespace {

using fingerprint::CaptureProgress;
using fingerprint::CaptureStep;

constexpr QSize kImageSize{200, 240};
constexpr int kPlaceholderSide = 128;
constexpr int kTextCharacters = 44;

}  // namespace

CCaptureDlg::CCaptureDlg(Task task, QWidget* parent)
    : QDialog(parent),
      m_task(task),
      m_image(new QLabel),
      m_prompt(MakeHeading(tr("Starting the reader..."))),
      m_verdict(MakePlainLabel()),
      m_quality(new QProgressBar) {
    setWindowTitle(Title(task));
    m_image->setFixedSize(kImageSize);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::StyledPanel);
    m_image->setBackgroundRole(QPalette::Base);
    m_image->setAutoFillBackground(true);
    m_image->setPixmap(OwnIcon("fingerprint").pixmap(kPlaceholderSide));
    m_prompt->setObjectName("prompt");
    m_prompt->setWordWrap(true);
    m_prompt->setMinimumWidth(fontMetrics().averageCharWidth() * kTextCharacters);
    m_verdict->setWordWrap(true);
    m_quality->setValue(0);

    auto* buttons = MakeButtonBox(*this, task == Task::Adjust ? QDialogButtonBox::Close : QDialogButtonBox::Cancel);
    if (task == Task::Enroll) {
        m_finishButton = buttons->addButton(tr("&Finish"), QDialogButtonBox::ActionRole);
        m_finishButton->setToolTip(tr("Enroll only the fingers that are complete"));
        m_finishButton->setEnabled(false);
        connect(m_finishButton, &QPushButton::clicked, this, [this] { m_finish.request_stop(); });
    }

    auto* quality = new QFormLayout;
    quality->addRow(tr("Image quality:"), m_quality);
    auto* side = new QVBoxLayout;
    side->addWidget(m_prompt);
    side->addWidget(m_verdict);
    side->addStretch();
    side->addLayout(quality);
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(layout->contentsMargins().left());
    layout->addWidget(m_image);
    layout->addLayout(side, 1);
}

fingerprint::Result CCaptureDlg::Run(const Operation& operation) {
    const auto report = [this](const CaptureProgress& progress) {
        QMetaObject::invokeMethod(
            this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
    };
    fingerprint::Result result = fingerprint::HXBIO_OK;
    std::jthread worker([&](const std::stop_token& cancel) {
        result = operation({.onProgress = report, .cancel = cancel, .finish = m_finish.get_token()});
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    });
    const bool completed = exec() == Accepted;
    worker.request_stop();
    worker.join();
    // A finger that came just as the operator cancelled does not count.
    return completed ? result : fingerprint::HXBIO_ERROR_USER_CANCEL;
}

QString CCaptureDlg::Title(Task task) {
    switch (task) {
        case Task::Capture: return tr("Fingerprint Capture");
        case Task::Enroll: return tr("Fingerprint Enrollment");
        case Task::Adjust: return tr("Fingerprint Reader Test");
    }
    return {};
}

QString CCaptureDlg::Prompt(const CaptureProgress& progress) const {
    if (m_task != Task::Enroll) return tr("Place a finger on the reader.");
    const QString text =
        progress.sample == 1 ? tr("Place finger %1 of %2 on the reader.") : tr("Place finger %1 of %2 once more.");
    return text.arg(progress.finger).arg(progress.fingerCount);
}

QString CCaptureDlg::Verdict(CaptureStep step) {
    if (step == CaptureStep::PoorImage) return tr("The image was not clear enough. Press the finger flat and still.");
    if (step == CaptureStep::SamplesDiffer) return tr("The two impressions do not match. This finger starts again.");
    return tr("The last image was good.");
}

void CCaptureDlg::ShowProgress(const CaptureProgress& progress) {
    if (progress.step == CaptureStep::PlaceFinger) {
        m_prompt->setText(Prompt(progress));
        if (m_finishButton) m_finishButton->setEnabled(progress.finger > 1);
        return;
    }
    m_prompt->setText(tr("Lift the finger."));
    m_verdict->setText(Verdict(progress.step));
    m_quality->setValue(progress.quality);
    ShowImage(progress.image);
    emit ImpressionShown();
}

void CCaptureDlg::ShowImage(const fingerprint::Image& image) {
    if (image.pixels.empty()) return;
    const QImage grey(image.pixels.data(), image.width, image.height, image.width, QImage::Format_Grayscale8);
    QPixmap picture =
        QPixmap::fromImage(grey.copy())
            .scaled(m_image->contentsRect().size() * devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(devicePixelRatio());
    m_image->setPixmap(picture);
}

}  // namespace gk::ui
