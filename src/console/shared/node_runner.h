#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "console/shell/lists/node_list.h"
#include "protocol/result_codes.h"
#include "ui/percent_bar.h"
#include "ui/report_list.h"

namespace gk::console {

/// A terminal of a runner's list: whether the operator wants it acted on, and how the last action on it ended.
struct RunnerRow {
    NodeRow node;
    bool checked = false;
    QString result;

    /// Texts that a dialog shows in place of the terminal's own in a column, by the column's place: what a run has
    /// made of the terminal since the list was filled.
    std::map<int, QString> cells;
};

/// The list of a dialog that does one thing to each terminal that the operator ticks: open its door, set its clock,
/// send it a logo, a firmware, options or timezones. A terminal that succeeds is unticked, so that the next run, a
/// retry, goes to those that failed and those ticked since.
///
///     auto* runner = new CNodeRunner(context, {.layout = NodeLayout::Operation, .progress = true});
///     if (!runner->Fill()) return reject();
///     runner->SetRetryButton(*apply);
///     connect(apply, &QPushButton::clicked, [=] { runner->Run([=](NodeId node) { return SetClock(node); }); });
///
/// A run works on the IDs that were ticked when it began, in the order of the list then, so that a sort while it runs
/// changes no target. A missing right ends it at once, and the operator is told so once, unless the dialog or the
/// terminal's turn counts it as that terminal's failure.
class CNodeRunner final : public QWidget {
    Q_OBJECT

public:
    /// What a refusal for a missing right does to a run.
    enum class MissingRight {
        EndsRun,   ///< The operator is told, the terminal keeps its tick, and those after it are left alone.
        FailsRow,  ///< Like any other failure of the terminal: the run goes on.
    };

    /// How one terminal's turn ended: `kOk`, or why not. A refusal for a missing right follows the dialog's rule
    /// unless the turn names its own, as when a terminal's turn reads before it writes and only a refused read is to
    /// end the run.
    struct Outcome {
        // A code alone is the usual outcome, so that an operation can return one as it stands.
        Outcome(ResultCode result, std::optional<MissingRight> rule = std::nullopt)
            : code(result), missingRight(rule) {}

        ResultCode code;
        std::optional<MissingRight> missingRight;
    };

    /// What it does to one terminal.
    using Operation = std::function<Outcome(NodeId node)>;

    struct Options {
        NodeLayout layout = NodeLayout::Operation;

        /// What `Initialize` lists anew. Without one it keeps the rows.
        std::optional<NodeLayout> initializeLayout;

        /// A bar of the terminals done, with its percentage.
        bool progress = false;

        /// One terminal at each turn of the event loop, marked "In progress" and selected while it is on, so that the
        /// dialog stays usable and can `Stop` between terminals; none is selected once the run has ended. Otherwise a
        /// run ends before `Run` returns.
        bool queued = false;

        /// The result shown for a failure: "Fail" unless given.
        std::function<QString(ResultCode)> failureText;

        /// Unless the outcome of a terminal's turn says otherwise.
        MissingRight missingRight = MissingRight::EndsRun;

        QString selectAllText = tr("Select all");
    };

    CNodeRunner(const Context& context, Options options, QWidget* parent = nullptr);

    /// Lists the terminals, and ticks and selects those selected in the terminal view when that is on show. False
    /// after a failure, which has been reported: the dialog is to close.
    bool Fill();

    /// Unticks all and forgets the results, and the retry button reads "&Apply" again. False when the list was to be
    /// filled anew and that failed.
    bool Initialize();

    /// After a run with failures it reads "&Retry".
    void SetRetryButton(QAbstractButton& button) { m_retryButton = &button; }

    bool HasChecked() const;

    /// Those selected in the terminal view when the list was filled, in its order.
    const std::vector<NodeId>& ViewSelection() const { return m_viewSelection; }

    /// Does nothing while nothing is ticked or a run is on. The results of the ticked rows are cleared first.
    void Run(Operation operation);

    bool IsRunning() const { return m_operation != nullptr; }

    /// Ends a queued run before its next terminal.
    void Stop();

    /// Lets a dialog show more of a row, such as a new firmware version.
    void EditRow(NodeId node, const std::function<void(RunnerRow&)>& change);

    ui::CReportList<RunnerRow>& List() const { return *m_list; }

    static QString FailText(ResultCode code);
    /// "Fail(0x30010405)".
    static QString FailTextWithCode(ResultCode code);

signals:
    /// A box has been ticked or cleared, by the operator or by a run.
    void CheckedChanged();

    /// A terminal has been dealt with, well or not.
    void RowDone(NodeId node, ResultCode code);

    /// A run has ended, also by `Stop` or a missing right.
    void Finished(bool failed);

private:
    bool Load(NodeLayout layout);
    void EditAll(const std::function<void(RunnerRow&)>& change);
    void Step();
    void Conclude(NodeId node, const Outcome& outcome);
    void ShowProgress();
    void End();

    const Context& m_context;
    Options m_options;
    ui::CReportList<RunnerRow>* m_list;
    QCheckBox* m_selectAll;
    ui::CPercentBar* m_progress = nullptr;
    QAbstractButton* m_retryButton = nullptr;
    QTimer m_queueTimer;
    std::vector<NodeId> m_viewSelection;

    // Of the run that is on
    Operation m_operation;
    std::deque<NodeId> m_queue;
    int m_total = 0;
    int m_done = 0;
    bool m_failed = false;
};

}  // namespace gk::console
