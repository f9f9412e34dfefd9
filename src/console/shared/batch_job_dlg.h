#pragma once

#include <optional>

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "console/shared/batch_job.h"
#include "console/shell/context.h"
#include "console/shell/session/server_progress.h"

namespace gk::console {

/// Runs a batch job as soon as it is on show. It is painted between the requests, and nothing closes it before the job
/// has ended: only an answer to one of the job's questions can stop that early.
class CBatchJobDlg final : public QDialog {
    Q_OBJECT

public:
    /// The final counts, after the operator's OK. Nothing when the job was abandoned; what it had done stays done.
    static std::optional<BatchCounts> Run(const Context& context, const BatchJob& job, QWidget* parent);

    void done(int result) override;

private:
    friend class CBatchRunner;

    explicit CBatchJobDlg(QWidget* parent);

    void RunJob(const Context& context, const BatchJob& job);
    void ShowStatus(const QString& text);
    void ShowCounts(const BatchCounts& counts, int itemsDone);
    /// Lets the server's notices during one long call move the bar, the status line and the first counter line. The
    /// caller gives the values; the widgets are the dialog's own.
    [[nodiscard]] sdk::CSubscription FollowServer(CServerProgress& server, ServerProgress progress);

    QLabel* m_stcStatus;
    QProgressBar* m_ctlProgress;
    QLabel* m_stcSuccessTotal;
    QLabel* m_stcFailSync;
    QPushButton* m_btnOK;
    std::optional<BatchCounts> m_outcome;
    bool m_ended = false;
};

}  // namespace gk::console
