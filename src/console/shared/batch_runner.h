#pragma once

#include <optional>

#include <QCoreApplication>

#include "console/shared/batch_job.h"
#include "console/shell/context.h"
#include "ui/message_boxes.h"

namespace gk::console {

class CBatchJobDlg;

/// One run of a batch job inside its dialog: the requests, the questions and the counting.
class CBatchRunner {
    Q_DECLARE_TR_FUNCTIONS(gk::console::CBatchRunner)

public:
    CBatchRunner(const Context& context, const BatchJob& job, CBatchJobDlg& dialog);

    /// Nothing when the job was abandoned.
    std::optional<BatchCounts> Run();

private:
    enum class Next { Item, Again, Abandon };

    /// An item together with the phase that it belongs to.
    struct Step {
        const BatchPhase& phase;
        const BatchItem& item;
    };

    /// False abandons the job.
    bool RunItem(Step step);
    Next Attempt(Step step);
    Next OnDependents(Step step, ResultCode code);
    Next ForceWithDependents(Step step);
    Next OnFailure(Step step, ResultCode code);
    Next ReportError(Step step, ResultCode code);
    Next AskAboutLock(Step step, ResultCode code, ui::MessageButtons buttons);
    void CountChange(Step step, int queued, bool success);
    void Resume() const;
    ui::Answer ShowMessage(Step step, const QString& text, ResultCode code,
                           ui::MessageButtons buttons = ui::MessageButtons::Ok) const;
    QString Fill(QString text, const BatchItem& item) const;

    const Context& m_context;
    const BatchJob& m_job;
    CBatchJobDlg& m_dialog;
    BatchCounts m_counts;
    // What "Yes All" changes, at either question.
    bool m_asksAtFailures = true;
    bool m_forcesAll = false;
};

}  // namespace gk::console
