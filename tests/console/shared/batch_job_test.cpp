// The batch dialog and its questions, with calls whose replies the test chooses.

#include <deque>

#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr BatchReply kDone{};
constexpr BatchReply kQueued{.queued = 2};
constexpr BatchReply kRefused{.code = GKSERVER_ERROR_NODEERROR};
constexpr BatchReply kHasDependents{.code = GKDBSVR_ERR_TERMINALUSER_EXIST};

class BatchJobs : public CScreenTest {
protected:
    BatchJobs() { Open("User Management"); }

    /// For user 0007 at the terminals from 1 on. Each call is noted as its terminal, negative when it is forced.
    BatchJob Job(NodeId terminals, std::deque<BatchReply> replies) {
        m_replies = std::move(replies);
        m_calls.clear();
        BatchPhase phase{.status = "At %d", .failure = "Failed for %s at %d"};
        for (NodeId node = 1; node <= terminals; ++node) {
            phase.items.push_back({.user = "0007", .node = node});
        }
        phase.call = [this](const BatchItem& item, bool force) {
            m_calls.push_back(force ? -item.node : item.node);
            return m_replies.at(m_calls.size() - 1);
        };
        phase.policy = {.repeatsTransient = true,
                        .fatal = GKSERVER_ERROR_MAX_NODEUSER,
                        .dependents = DependentsQuestion{kHasDependents.code, "Force %d?"}};
        return {.phases = {phase}, .resume = [this] { ++m_resumed; }, .finish = [this] { ++m_finished; }};
    }

    std::optional<BatchCounts> Run(const BatchJob& job) {
        return CBatchJobDlg::Run(m_console->Context(), job, &Frame());
    }
    bool Completes(const BatchJob& job) { return Run(job).has_value(); }

    std::deque<BatchReply> m_replies;
    std::vector<int> m_calls;
    int m_resumed = 0;
    int m_finished = 0;
};

TEST_F(BatchJobs, RetryCountsOnceAndYesAllEndsTheQuestions) {
    const auto retry = WillConfirm("Failed for 0007 at 1\nCode: ", "Retry");
    const auto all = WillConfirm("(Terminal ID: 2)\n\nDo you want to ignore the error and continue?", "Yes All");
    const auto end = WillEndWith("1 / 4", "3 / 2");

    EXPECT_TRUE(Completes(Job(4, {kRefused, kDone, {.code = GKCOMSVR_ERR_CONNECTION_FAIL}, kRefused, kQueued})));

    EXPECT_THAT(m_calls, ElementsAre(1, 1, 2, 3, 4));
    EXPECT_EQ(m_resumed, 3);
    EXPECT_EQ(m_finished, 1);
}

TEST_F(BatchJobs, ARepeatedCallIsASuccessEvenWhenItIsQueued) {
    const auto end = WillEndWith("1 / 1", "0 / 2");
    EXPECT_TRUE(Completes(Job(1, {{.code = GKCOMSVR_ERR_TIMEOUT}, kQueued})));
}

TEST_F(BatchJobs, NothingIsForcedWithoutAYes) {
    const auto no = WillConfirm("Force 1?", "No");
    const auto yes = WillConfirm("Force 2?", "Yes");
    const auto all = WillConfirm("Force 3?", "Yes All");
    const auto end = WillEndWith("2 / 4", "1 / 0");

    EXPECT_TRUE(Completes(Job(4, {kHasDependents, kHasDependents, kRefused, kHasDependents, kDone, kDone})));

    EXPECT_THAT(m_calls, ElementsAre(1, 2, -2, 3, -3, -4));
    EXPECT_EQ(Messages().Take().size(), 1);
}

TEST_F(BatchJobs, ALockedTerminalCanBeRetriedOrIgnored) {
    constexpr BatchReply kLocked{.code = GKSERVER_ERROR_LOCKED_NODE};
    const QString text = "This terminal is currently locked by another Portiva. (Terminal ID:1)\nPlease try again.";
    Messages().WillAnswer(ui::Answer::Retry);
    Messages().WillAnswer(ui::Answer::Ignore);
    const auto end = WillEndWith("1 / 2", "1 / 0");

    EXPECT_TRUE(Completes(Job(2, {kLocked, kLocked, kDone})));
    EXPECT_THAT(Messages().Take(), ElementsAre(text, text));
}

TEST_F(BatchJobs, EveryWayOfAbandoningStopsAtOnceAndFinishes) {
    const struct {
        NodeId terminals;
        BatchReply reply;
        std::optional<ui::Answer> answer;
    } cases[] = {
        {1, kRefused},
        {1, kHasDependents, ui::Answer::No},
        {2, {.code = GKSERVER_ERROR_MAX_NODEUSER}},
        {2, {.code = GKPVAPI_ERROR_NOPRIVILEGE}},
        {2, {.code = GKSERVER_ERROR_LOCKED_MEM}, ui::Answer::Cancel},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.reply.code);
        if (each.answer) Messages().WillAnswer(*each.answer);
        EXPECT_FALSE(Completes(Job(each.terminals, {each.reply})));
        EXPECT_EQ(Messages().Take().size(), 1);
        EXPECT_EQ(std::exchange(m_finished, 0), 1);
    }

    const auto cancel = WillConfirm("Failed", "Cancel");
    EXPECT_FALSE(Completes(Job(2, {kRefused})));
    EXPECT_EQ(m_finished, 1);
}

TEST_F(BatchJobs, ALoneItemWithDependentsIsCountedByThem) {
    const struct {
        std::optional<int> dependents;
        BatchReply forced;
        std::optional<QString> counts;  ///< Nothing when the job is abandoned.
        QString failAndQueued = "0 / 0";
    } cases[] = {
        {std::nullopt, kDone, std::nullopt},
        {3, kRefused, std::nullopt},
        {3, kQueued, "1 / 3", "2 / 2"},
        {1, kQueued, "0 / 1", "2 / 2"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.dependents.value_or(-1));
        BatchJob job = Job(1, {kHasDependents, each.forced});
        job.phases.front().policy.dependents->dependents = [&](const BatchItem&) -> std::optional<Dependents> {
            if (!each.dependents) return std::nullopt;
            return Dependents{
                .count = *each.dependents, .status = "Taking them", .job = ServerProgress::Job::DeleteGroups};
        };
        Messages().WillAnswer(ui::Answer::Yes);
        if (each.counts) {
            const auto end = WillEndWith(*each.counts, each.failAndQueued);
            EXPECT_TRUE(Completes(job));
            EXPECT_THAT(m_calls, ElementsAre(1, -1));
        } else {
            EXPECT_FALSE(Completes(job));
            EXPECT_EQ(m_calls.size(), each.dependents ? 2 : 1);
        }
        EXPECT_EQ(Messages().Take().size(), each.forced.code == kOk ? 1 : 2);
    }
}

TEST_F(BatchJobs, TheDialogCannotBeClosedWhileItWorks) {
    BatchJob job = Job(2, {kDone, kDone});
    job.phases.front().admit = [](const BatchItem& item) {
        auto& dialog = *FindWindow<CBatchJobDlg>();
        Press(dialog, Qt::Key_Escape);
        Press(dialog, Qt::Key_Return);
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_THAT(Labels(dialog), testing::Contains(QString("At %1").arg(item.node)));
        return true;
    };
    const auto end = WillEndWith("2 / 2");
    EXPECT_TRUE(Completes(job));
}

TEST_F(BatchJobs, ALoneFailureIsShownAndCountedOrAskedAbout) {
    const auto lone = [this](LoneFailure policy) {
        BatchJob job = Job(1, {kRefused});
        job.phases.front().policy.lone = policy;
        return job;
    };
    {
        const auto end = WillEndWith("0 / 1", "1 / 0");
        EXPECT_TRUE(Completes(lone(LoneFailure::GoesOn)));
        EXPECT_EQ(Messages().Take().size(), 1);
    }
    const auto yes = WillConfirm("Failed for 0007 at 1", "Yes");
    const auto end = WillEndWith("0 / 1", "1 / 0");
    EXPECT_TRUE(Completes(lone(LoneFailure::Asks)));
    EXPECT_THAT(Messages().Take(), IsEmpty());
}

TEST_F(BatchJobs, AnItemWithoutAUserNamesItsTerminalAndItsRecord) {
    BatchJob job = Job(0, {kRefused});
    job.phases.front().items = {{.node = 12, .record = 4}, {.node = 13, .record = 4}};
    job.phases.front().failure = "Failed for terminal %s of privilege %d";
    const auto cancel = WillConfirm("Failed for terminal 12 of privilege 4", "Cancel");
    EXPECT_FALSE(Completes(job));
}

TEST_F(BatchJobs, ACountingJobNeitherAsksNorRepeats) {
    for (const NodeId terminals : {1, 3}) {
        SCOPED_TRACE(terminals);
        BatchJob job = Job(terminals, {kRefused, {.code = GKCOMSVR_ERR_TIMEOUT}, kQueued});
        job.phases.front().policy.onlyCounts = true;
        const auto end = terminals == 1 ? WillEndWith("0 / 1", "1 / 0") : WillEndWith("1 / 3", "2 / 0");
        EXPECT_TRUE(Completes(job));
        EXPECT_EQ(m_calls.size(), terminals);
        EXPECT_THAT(Messages().Take(), IsEmpty());
    }
}

/// Waits for the end of the next batch job, which must show the line and counts, and closes it.
[[nodiscard]] CDialogScript WillEndShowing(const QString& line, const QString& successAndTotal,
                                           const QString& failAndQueued) {
    const auto hasEnded = [](QDialog& dialog) {
        return dynamic_cast<CBatchJobDlg*>(&dialog) && Button(dialog, "OK").isEnabled();
    };
    return {hasEnded, [=](QDialog& dialog) {
                EXPECT_THAT(Labels(dialog), testing::Contains(line));
                EXPECT_EQ(FieldText(dialog, "Success / Total count"), successAndTotal);
                EXPECT_EQ(FieldText(dialog, "Fail / Synchronize added"), failAndQueued);
                Click(dialog, "OK");
            }};
}

TEST_F(BatchJobs, APhaseCountedApartStartsAfreshAndEndsWithItsLine) {
    BatchJob job = Job(3, {kRefused, kDone, kDone, kRefused, kDone});
    job.phases.front().result = "Terminals done";
    BatchPhase users = job.phases.front();
    users.items = {{.user = "0002", .node = 4}, {.user = "0003", .node = 5}};
    users.result = "Users done";
    job.phases.push_back(users);

    {
        // "Yes All" in the first phase does not silence the second.
        const auto all = WillConfirm("Failed for 0007 at 1", "Yes All");
        const auto yes = WillConfirm("Failed for 0002 at 4", "Yes");
        const auto end = WillEndShowing("Users done", "1 / 2", "1 / 0");
        const std::optional<BatchCounts> counts = Run(job);
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->total, 5);
        EXPECT_EQ(counts->success, 3);
        EXPECT_EQ(counts->fail, 2);
    }

    // Without items of its own the second phase leaves the first one's end on show.
    job = Job(3, {kDone, kDone, kDone});
    job.phases.front().result = "Terminals done";
    job.phases.push_back({.result = "Users done"});
    const auto end = WillEndShowing("Terminals done", "3 / 3", "0 / 0");
    EXPECT_TRUE(Completes(job));
}

TEST_F(BatchJobs, AFollowedRequestTakesItsCountsFromTheReply) {
    std::optional<FollowedRequest> request = FollowedRequest{
        .status = "Emptying the terminal",
        .progress = {.job = ServerProgress::Job::SynchronizeTerminal, .stepLimit = 12, .range = 6, .total = 40}};
    const auto followed = [&](BatchReply reply) {
        BatchJob job = Job(1, {reply});
        job.phases.front().follows = [&](const BatchItem&) { return request; };
        job.phases.front().policy.explain = [this](const BatchItem&, ResultCode code) {
            if (code != kRefused.code) return false;
            m_console->Context().messages.Warn("In words of its own");
            return true;
        };
        return job;
    };
    {
        const auto end = WillEndWith("37 / 40", "3 / 3");
        EXPECT_TRUE(Completes(followed({.queued = 3, .covered = 40})));
    }

    EXPECT_FALSE(Completes(followed(kRefused)));
    EXPECT_THAT(Messages().Take(), ElementsAre("In words of its own"));
    EXPECT_FALSE(Completes(followed({.code = GKCOMSVR_ERR_CONNECTION_FAIL})));
    EXPECT_EQ(Messages().Take().size(), 1);

    request.reset();
    EXPECT_FALSE(Completes(followed(kDone)));
    EXPECT_THAT(m_calls, IsEmpty());
}

}  // namespace
}  // namespace gk::console
