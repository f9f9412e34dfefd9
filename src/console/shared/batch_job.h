#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "console/shell/session/server_progress.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"

namespace gk::console {

// A batch job changes many records, one request at a time. It is made of values and knows no screen.

/// What one request is about. What does not apply stays empty or 0.
struct BatchItem {
    QString user;
    NodeId node = 0;
    std::int32_t record = 0;  ///< A group or a privilege.
    std::int32_t value = 0;   ///< For the call alone: a master mark, the user's privilege, a timezone code.
};

struct BatchReply {
    ResultCode code = kOk;
    int queued = 0;   ///< Terminals that did not take the change; the server sends it to them later.
    int covered = 0;  ///< For a request that follows the server: the items that it took care of.
};

/// The reply to a call that `object` has just answered with `code`.
BatchReply ReplyOf(const auto& object, ResultCode code) {
    return {.code = code, .queued = code == kOk ? object.get_ResultFailCount() : 0};
}

/// What a forced call will change besides its item, when the server sends a notice for each as it goes.
struct Dependents {
    int count = 0;
    QString status;                                               ///< The status line while the call runs.
    ServerProgress::Job job = ServerProgress::Job::DeleteGroups;  ///< How the server's notices for them are counted.
};

/// How the server says that other records depend on one, and what the operator is asked before the call is forced.
struct DependentsQuestion {
    ResultCode code = kOk;
    QString text;
    /// Optional, for a job of one item: its dependents, read after the yes. They then are the job's items, which the
    /// server's notices count off. Nothing abandons the job, and has told the operator why.
    std::function<std::optional<Dependents>(const BatchItem&)> dependents;
};

/// What the failure of the only item that is counted does.
enum class LoneFailure {
    Abandons,  ///< It is shown, and the job is abandoned.
    GoesOn,    ///< It is shown and counted, and the job ends as usual.
    Asks,      ///< As in a job of several items.
};

/// A failure that this does not name makes a job of several items ask whether to go on.
struct FailurePolicy {
    /// A time-out or a busy database gets one silent repetition, a second later.
    bool repeatsTransient = false;
    /// Each failure is only counted: no message, no question, no repetition. The operator reads the counts.
    bool onlyCounts = false;
    LoneFailure lone = LoneFailure::Abandons;
    /// A code that is shown and abandons the job.
    std::optional<ResultCode> fatal;
    std::optional<DependentsQuestion> dependents;
    /// Optional, for codes that need words of their own: shows the failure in place of the phase's failure text, and
    /// answers whether it did.
    std::function<bool(const BatchItem&, ResultCode)> explain;
};

/// A request that stands for many items, whose progress the server announces while it works.
struct FollowedRequest {
    QString status;           ///< Until the server's first notice.
    ServerProgress progress;  ///< Without widgets: the dialog binds its own.
};

/// The same call for each of some items. In every text of a phase, "%s" stands for the item's user, and "%d" for its
/// terminal or record; but where the text has "%s" and the item no user, "%s" is its terminal and "%d" its record.
struct BatchPhase {
    std::vector<BatchItem> items;
    std::function<BatchReply(const BatchItem&, bool force)> call;
    QString status;
    QString failure;
    FailurePolicy policy;
    /// Optional, before the call. False abandons the job, and has told the operator why.
    std::function<bool(const BatchItem&)> admit;
    /// Optional, when the server has made the change.
    std::function<void(const BatchItem&)> changed;
    /// Optional, for a phase of one item, after `admit`: makes its one request follow the server. The reply then gives
    /// the counts: `covered` items, of which `queued` were not written. Nothing abandons the job, and has told the
    /// operator why.
    std::function<std::optional<FollowedRequest>(const BatchItem&)> follows;
    /// Set for a phase that is counted on its own: the counts, the bar and the questions start afresh with it and the
    /// phases that follow it without a result of their own, and this line ends them. An empty such phase is skipped.
    QString result;
};

struct BatchJob {
    std::vector<BatchPhase> phases;
    QString result;  ///< The status line at the end. Without one the last status line stays.
    /// Optional. `resume` is called before the first request and after each question that lets the job go on; `finish`
    /// once, however it ends.
    std::function<void()> resume;
    std::function<void()> finish;
};

/// An item that the operator chose to leave alone counts only in the total. Phases that are counted on their own add
/// up.
struct BatchCounts {
    int total = 0;
    int success = 0;
    int fail = 0;  ///< Also the changes that the server made but had to queue for a terminal.
    int syncAdded = 0;
};

}  // namespace gk::console
