// The batch dialog and its questions, with calls whose replies the test chooses.

#include <deque>

#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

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

    bool Completes(const BatchJob& job) { return CBatchJobDlg::Run(m_console->Context(), job, &Frame()).has_value(); }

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

}  // namespace
}  // namespace gk::console
