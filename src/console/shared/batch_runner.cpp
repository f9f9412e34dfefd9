#include "console/shared/batch_runner.h"

#include <algorithm>

#include <QScopeGuard>

#include "console/shared/batch_job_dlg.h"
#include "console/shell/display_texts.h"
#include "console/shell/session/error_reporter.h"
#include "platform/clock.h"
#include "ui/confirm_dlg.h"

namespace gk::console {
namespace {

using Buttons = ui::MessageButtons;
using Choice = ui::CConfirmDlg::Choice;

constexpr std::chrono::seconds kRepeatDelay{1};

/// Any unit but 0 lets the server's notices count the dependents.
constexpr int kNoticeUnit = 10;

bool IsTransient(ResultCode code) {
    return code == GKCOMSVR_ERR_TIMEOUT || code == GKDBSVR_ERR_SQLEXECDIRECT || code == GKDBSVR_ERR_SQLFETCH ||
           code == GKPVAPI_ERROR_TIMEOUT;
}

}  // namespace

CBatchRunner::CBatchRunner(const Context& context, const BatchJob& job, CBatchJobDlg& dialog)
    : m_context(context), m_job(job), m_dialog(dialog) {
    m_counts.total = CountedWith(0);
}

int CBatchRunner::CountedWith(std::size_t first) const {
    int total = 0;
    for (std::size_t index = first; index < m_job.phases.size(); ++index) {
        const BatchPhase& phase = m_job.phases[index];
        if (index > first && !phase.result.isEmpty()) break;
        total += static_cast<int>(phase.items.size());
    }
    return total;
}

BatchCounts CBatchRunner::AllCounts() const {
    return {.total = m_earlier.total + m_counts.total,
            .success = m_earlier.success + m_counts.success,
            .fail = m_earlier.fail + m_counts.fail,
            .syncAdded = m_earlier.syncAdded + m_counts.syncAdded};
}

void CBatchRunner::StartCounting(std::size_t phase) {
    m_earlier = AllCounts();
    m_counts = {.total = CountedWith(phase)};
    m_itemsDone = 0;
    m_asksAtFailures = true;
    m_forcesAll = false;
    ShowCounts();
}

std::optional<BatchCounts> CBatchRunner::Run() {
    ShowCounts();
    Resume();
    const auto finish = qScopeGuard([this] {
        if (m_job.finish) m_job.finish();
    });

    for (std::size_t index = 0; index < m_job.phases.size(); ++index) {
        const BatchPhase& phase = m_job.phases[index];
        const bool countedApart = !phase.result.isEmpty();
        if (countedApart && phase.items.empty()) continue;
        if (countedApart && index > 0) StartCounting(index);
        if (!RunPhase(phase)) return std::nullopt;
        if (countedApart) m_dialog.ShowStatus(phase.result);
    }
    m_barLags = false;
    ShowCounts();
    return AllCounts();
}

bool CBatchRunner::RunPhase(const BatchPhase& phase) {
    m_barLags = phase.policy.onlyCounts;
    for (const BatchItem& item : phase.items) {
        const int totalBefore = m_counts.total;
        if (!RunItem({phase, item})) return false;
        // An item that has turned into its dependents is done with all of them.
        m_itemsDone += 1 + m_counts.total - totalBefore;
        ShowCounts();
    }
    return true;
}

bool CBatchRunner::RunItem(Step step) {
    m_dialog.ShowStatus(Fill(step.phase.status, step.item));
    if (step.phase.admit && !step.phase.admit(step.item)) return false;
    if (step.phase.follows) {
        const std::optional<FollowedRequest> request = step.phase.follows(step.item);
        return request && Follow(step, *request, m_forcesAll, /*countsFromReply=*/true) == Next::Item;
    }

    Next next = Next::Again;
    while (next == Next::Again) {
        next = Attempt(step);
    }
    return next == Next::Item;
}

CBatchRunner::Next CBatchRunner::Attempt(Step step) {
    const FailurePolicy& policy = step.phase.policy;
    BatchReply reply = step.phase.call(step.item, m_forcesAll);
    if (policy.onlyCounts) {
        ++(reply.code == kOk ? m_counts.success : m_counts.fail);
        if (reply.code == kOk && step.phase.changed) step.phase.changed(step.item);
        return Next::Item;
    }
    if (reply.code == policy.fatal) {
        ShowFailure(step, reply.code);
        return Next::Abandon;
    }
    if (policy.dependents && reply.code == policy.dependents->code) return OnDependents(step, reply.code);

    const bool repeated = policy.repeatsTransient && IsTransient(reply.code);
    if (repeated) {
        m_context.clock.Sleep(kRepeatDelay, {});
        reply = step.phase.call(step.item, m_forcesAll);
    }
    if (reply.code != kOk) return OnFailure(step, reply.code);
    CountChange(step, reply.queued, repeated || reply.queued == 0);
    return Next::Item;
}

CBatchRunner::Next CBatchRunner::OnDependents(Step step, ResultCode code) {
    if (m_forcesAll) return Next::Item;

    const QString& question = step.phase.policy.dependents->text;
    const bool alone = m_counts.total == 1;
    Choice choice = Choice::Cancel;
    if (!alone) {
        choice = ui::CConfirmDlg(Fill(question, step.item), ui::CConfirmDlg::Alternative::No, &m_dialog).Ask();
    } else if (ShowMessage(step, question, code, Buttons::YesNo) == ui::Answer::Yes) {
        choice = Choice::Yes;
    }
    if (choice == Choice::Cancel) return Next::Abandon;
    Resume();
    if (choice == Choice::No) return Next::Item;

    m_forcesAll = choice == Choice::YesAll;
    if (alone && step.phase.policy.dependents->dependents) return ForceWithDependents(step);
    const BatchReply reply = step.phase.call(step.item, /*force=*/true);
    if (reply.code == kOk) {
        CountChange(step, reply.queued, reply.queued == 0);
        return Next::Item;
    }
    ShowFailure(step, reply.code);
    ++m_counts.fail;
    return alone ? Next::Abandon : Next::Item;
}

CBatchRunner::Next CBatchRunner::ForceWithDependents(Step step) {
    const std::optional<Dependents> dependents = step.phase.policy.dependents->dependents(step.item);
    if (!dependents) return Next::Abandon;
    const FollowedRequest request{.status = dependents->status,
                                  .progress = {.job = dependents->job,
                                               .stepLimit = kNoticeUnit,
                                               .range = dependents->count,
                                               .total = dependents->count,
                                               .statusText = dependents->status}};
    return Follow(step, request, /*force=*/true, /*countsFromReply=*/false);
}

CBatchRunner::Next CBatchRunner::Follow(Step step, const FollowedRequest& request, bool force, bool countsFromReply) {
    m_counts = {.total = request.progress.total};
    m_dialog.ShowStatus(request.status);
    m_dialog.ShowCounts(m_counts, 0);

    BatchReply reply;
    {
        const sdk::CSubscription following = m_dialog.FollowServer(m_context.progress, request.progress);
        reply = step.phase.call(step.item, force);
    }
    if (reply.code != kOk) {
        ShowFailure(step, reply.code);
        return Next::Abandon;
    }
    if (countsFromReply) m_counts.total = reply.covered;
    // The server counts the terminals that did not take a change, which can be more than the dependents.
    m_counts.fail = reply.queued;
    m_counts.syncAdded = reply.queued;
    m_counts.success = std::max(m_counts.total - reply.queued, 0);
    if (step.phase.changed) step.phase.changed(step.item);
    return Next::Item;
}

CBatchRunner::Next CBatchRunner::OnFailure(Step step, ResultCode code) {
    const LoneFailure lone = step.phase.policy.lone;
    if (m_counts.total == 1 && lone != LoneFailure::Asks) {
        ShowFailure(step, code);
        if (lone == LoneFailure::Abandons) return Next::Abandon;
        ++m_counts.fail;
        return Next::Item;
    }

    Next next = Next::Item;
    if (m_asksAtFailures) {
        next = ReportError(step, code);
        if (next != Next::Abandon) Resume();
    }
    if (next == Next::Item) ++m_counts.fail;
    return next;
}

CBatchRunner::Next CBatchRunner::ReportError(Step step, ResultCode code) {
    if (code == GKSERVER_ERROR_LOCKED_NODE) return AskAboutLock(step, code, Buttons::AbortRetryIgnore);
    if (code == GKSERVER_ERROR_LOCKED_MEM) return AskAboutLock(step, code, Buttons::RetryCancel);
    if (code == GKPVAPI_ERROR_NOPRIVILEGE) {
        ShowFailure(step, code);
        return Next::Abandon;
    }

    const QString question = CErrorReporter::BatchErrorText(Fill(step.phase.failure, step.item), step.item.node, code) +
                             "\n\n" + tr("Do you want to ignore the error and continue?");
    const Choice choice = ui::CConfirmDlg(question, ui::CConfirmDlg::Alternative::Retry, &m_dialog).Ask();
    if (choice == Choice::Cancel) return Next::Abandon;
    m_asksAtFailures = choice != Choice::YesAll;
    return choice == Choice::Retry ? Next::Again : Next::Item;
}

CBatchRunner::Next CBatchRunner::AskAboutLock(Step step, ResultCode code, Buttons buttons) {
    switch (ShowMessage(step, step.phase.failure, code, buttons)) {
        case ui::Answer::Retry: return Next::Again;
        case ui::Answer::Ignore: return Next::Item;
        default: return Next::Abandon;
    }
}

void CBatchRunner::CountChange(Step step, int queued, bool success) {
    ++(success ? m_counts.success : m_counts.fail);
    m_counts.syncAdded += queued;
    if (step.phase.changed) step.phase.changed(step.item);
}

void CBatchRunner::Resume() const {
    if (m_job.resume) m_job.resume();
}

void CBatchRunner::ShowFailure(Step step, ResultCode code) const {
    const auto& explain = step.phase.policy.explain;
    if (!explain || !explain(step.item, code)) ShowMessage(step, step.phase.failure, code);
}

void CBatchRunner::ShowCounts() const {
    m_dialog.ShowCounts(m_counts, m_barLags ? std::max(m_itemsDone - 1, 0) : m_itemsDone);
}

ui::Answer CBatchRunner::ShowMessage(Step step, const QString& text, ResultCode code, Buttons buttons) const {
    const BatchItem& item = step.item;
    const QString filled = Fill(text, item);
    if (item.user.isEmpty()) return m_context.errors.ShowNodeError(filled, item.node, code, buttons);
    if (item.node == 0) return m_context.errors.ShowUserError(filled, code, buttons);
    return m_context.errors.ShowBatchError(filled, item.node, code, buttons);
}

QString CBatchRunner::Fill(QString text, const BatchItem& item) const {
    // Without a user "%s" names the terminal, and "%d" then the record: "Terminal ID: %s / privilege ID: %d".
    if (item.user.isEmpty() && text.contains("%s")) {
        text.replace("%s", QString::number(item.node));
        return text.replace("%d", QString::number(item.record));
    }
    text.replace("%d", QString::number(item.node != 0 ? item.node : item.record));
    return text.replace("%s", ShownUserId(item.user, m_context.edition));
}

}  // namespace gk::console
