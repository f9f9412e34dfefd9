#include "console/shared/batch_job_dlg.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QTimer>

#include "console/shared/batch_runner.h"
#include "console/shell/session/reconnect_queue.h"
#include "ui/forms.h"
#include "ui/product.h"

namespace gk::console {
namespace {

/// Enough for the window to appear before the first request blocks.
constexpr std::chrono::milliseconds kStartDelay{80};
constexpr int kStatusCharacters = 76;
constexpr int kStatusLines = 2;

QString Pair(int first, int second) {
    return QString("%1 / %2").arg(first).arg(second);
}

}  // namespace

std::optional<BatchCounts> CBatchJobDlg::Run(const Context& context, const BatchJob& job, QWidget* parent) {
    const auto hold = context.reconnects.Hold();
    CBatchJobDlg dialog(parent);
    QTimer::singleShot(kStartDelay, &dialog, [&] { dialog.RunJob(context, job); });
    dialog.exec();
    return dialog.m_outcome;
}

void CBatchJobDlg::done(int result) {
    if (m_ended) QDialog::done(result);
}

CBatchJobDlg::CBatchJobDlg(QWidget* parent)
    : QDialog(parent),
      m_stcStatus(ui::MakePlainLabel(tr("Preparing to update data..."))),
      m_ctlProgress(new QProgressBar),
      m_stcSuccessTotal(ui::MakePlainLabel(Pair(0, 0))),
      m_stcFailSync(ui::MakePlainLabel(Pair(0, 0))),
      m_btnOK(new QPushButton(tr("OK"))) {
    setWindowTitle(ui::ProductName(ui::Product::Console));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_stcStatus->setWordWrap(true);
    m_stcStatus->setMinimumSize(fontMetrics().averageCharWidth() * kStatusCharacters,
                                fontMetrics().lineSpacing() * kStatusLines);
    m_ctlProgress->setTextVisible(false);
    m_btnOK->setDefault(true);
    m_btnOK->setEnabled(false);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* counts = new QFormLayout;
    counts->addRow(tr("Success / Total count:"), m_stcSuccessTotal);
    counts->addRow(tr("Fail / Synchronize added: "), m_stcFailSync);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_stcStatus, 0, 0, 1, 2);
    grid->addWidget(m_ctlProgress, 1, 0, 1, 2);
    grid->addLayout(counts, 2, 0);
    grid->addWidget(m_btnOK, 2, 1, Qt::AlignBottom);
    grid->setColumnStretch(0, 1);
}

void CBatchJobDlg::RunJob(const Context& context, const BatchJob& job) {
    m_outcome = CBatchRunner(context, job, *this).Run();
    m_ended = true;
    if (!m_outcome) return reject();

    if (!job.result.isEmpty()) m_stcStatus->setText(job.result);
    m_btnOK->setEnabled(true);
    m_btnOK->setFocus();
}

void CBatchJobDlg::ShowStatus(const QString& text) {
    m_stcStatus->setText(text);
    // Input too, which has nowhere to go now. Held back, it would answer the next question unread.
    QCoreApplication::processEvents();
}

void CBatchJobDlg::ShowCounts(const BatchCounts& counts, int itemsDone) {
    m_ctlProgress->setMaximum(std::max(counts.total, 1));  // A range of nothing would look busy.
    m_ctlProgress->setValue(itemsDone);
    m_stcSuccessTotal->setText(Pair(counts.success, counts.total));
    m_stcFailSync->setText(Pair(counts.fail, counts.syncAdded));
}

sdk::CSubscription CBatchJobDlg::FollowServer(CServerProgress& server, ServerProgress progress) {
    progress.bar = m_ctlProgress;
    progress.status = m_stcStatus;
    progress.count = m_stcSuccessTotal;
    return server.Bind(progress);
}

}  // namespace gk::console
