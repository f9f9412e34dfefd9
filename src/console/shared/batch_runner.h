#pragma once

#include <cstddef>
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

    /// The items of the phase at `first` and of those that are counted with it.
    int CountedWith(std::size_t first) const;
    /// Puts the counts so far aside and starts afresh with the phase.
    void StartCounting(std::size_t phase);
    BatchCounts AllCounts() const;
    /// False abandons the job.
    bool RunPhase(const BatchPhase& phase);
    bool RunItem(Step step);
    Next Attempt(Step step);
    Next OnDependents(Step step, ResultCode code);
    Next ForceWithDependents(Step step);
    /// One request for many items. Their number is the reply's `covered` or else that of `request`.
    Next Follow(Step step, const FollowedRequest& request, bool force, bool countsFromReply);
    Next OnFailure(Step step, ResultCode code);
    Next ReportError(Step step, ResultCode code);
    Next AskAboutLock(Step step, ResultCode code, ui::MessageButtons buttons);
    void CountChange(Step step, int queued, bool success);
    void Resume() const;
    void ShowFailure(Step step, ResultCode code) const;
    void ShowCounts() const;
    ui::Answer ShowMessage(Step step, const QString& text, ResultCode code,
                           ui::MessageButtons buttons = ui::MessageButtons::Ok) const;
    QString Fill(QString text, const BatchItem& item) const;

    const Context& m_context;
    const BatchJob& m_job;
    CBatchJobDlg& m_dialog;
    BatchCounts m_counts;  ///< Of the phases that are counted together now.
    BatchCounts m_earlier;
    int m_itemsDone = 0;
    bool m_barLags = false;  ///< Counting jobs show an item on the bar only once the next one has begun.
    // What "Yes All" changes, at either question.
    bool m_asksAtFailures = true;
    bool m_forcesAll = false;
};

}  // namespace gk::console
