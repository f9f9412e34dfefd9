#include "server/terminals/terminal_jobs.h"

#include <algorithm>
#include <future>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "testkit/base/manual_clock.h"
#include "testkit/base/wait.h"

namespace gk::server {
namespace {

using namespace std::chrono_literals;

class TerminalJobs : public testing::Test {
protected:
    CTerminalJobs::Task Note(char mark) {
        return [this, mark] {
            const std::lock_guard lock(m_mutex);
            m_ran += mark;
        };
    }

    std::string Ran() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_ran, "");
    }

    /// The marks of the tasks that fell due in this time.
    std::string Advance(Duration span) {
        m_clock.Advance(span);
        m_jobs.Flush();
        return Ran();
    }

    /// Waits until so many tasks have run, and gives their marks in order.
    std::string AwaitSorted(std::size_t count) {
        EXPECT_TRUE(testkit::Eventually([&] {
            const std::lock_guard lock(m_mutex);
            return m_ran.size() >= count;
        }));
        std::string ran = Ran();
        std::ranges::sort(ran);
        return ran;
    }

    testkit::CManualClock m_clock;
    std::mutex m_mutex;
    std::string m_ran;
    std::atomic<bool> m_threadsRefused = false;  // As by a system that has no thread to give.
    CTerminalJobs m_jobs{m_clock, [this](std::function<void()> work) {
                             if (m_threadsRefused) throw std::system_error(EAGAIN, std::generic_category());
                             return std::jthread(std::move(work));
                         }};
};

// A terminal whose task waits holds up only its own later tasks; every other terminal's run meanwhile, and its own
// follow in their order once it answers.
TEST_F(TerminalJobs, ATaskThatWaitsHoldsUpOnlyItsOwnTerminal) {
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::atomic<bool> waiting = false;
    m_jobs.Post(1, [&, answered] {
        waiting = true;
        answered.wait();
    });
    ASSERT_TRUE(testkit::Eventually([&] { return waiting.load(); }));
    m_jobs.Post(1, Note('a'));
    m_jobs.Post(1, Note('b'), 5ms);
    for (NodeId node = 2; node <= kMaxNodeId; ++node) {
        m_jobs.Post(node, Note('x'));
    }
    m_jobs.Post(2, Note('y'), 5ms);
    m_clock.Advance(5ms);
    ASSERT_TRUE(testkit::Eventually([&] {
        const std::lock_guard lock(m_mutex);
        return m_ran.size() == kMaxNodeId;
    }));
    std::string ran = Ran();
    std::ranges::sort(ran);
    EXPECT_EQ(ran, std::string(kMaxNodeId - 1, 'x') + "y");

    answer.set_value();
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "ab");
}

TEST_F(TerminalJobs, RunsEachTerminalsTasksInTheOrderTheyFallDue) {
    m_jobs.Post(7, Note('c'), 20ms);
    m_jobs.Post(7, Note('a'), 10ms);
    m_jobs.Post(7, Note('b'), 10ms);
    EXPECT_EQ(Advance(9ms), "");
    m_clock.Advance(1ms);
    m_jobs.Post(7, Note('n'));  // Posted when the first two were due.
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "abn");
    EXPECT_EQ(Advance(10ms), "c");
}

TEST_F(TerminalJobs, ATaskThatThrowsCostsOnlyItself) {
    m_jobs.Post(3, [] { throw std::runtime_error("the terminal went away"); });
    m_jobs.Post(3, Note('a'));
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "a");
}

TEST_F(TerminalJobs, StopWaitsForTheRunningTasksAndRunsNoOther) {
    std::atomic<bool> running = false;
    std::atomic<bool> finished = false;
    m_jobs.Post(1, [&] {
        running = true;
        std::this_thread::sleep_for(20ms);
        finished = true;
    });
    m_jobs.Post(1, Note('q'));
    m_jobs.Post(2, Note('d'), 1s);
    ASSERT_TRUE(testkit::Eventually([&] { return running.load(); }));
    m_jobs.Stop();
    EXPECT_TRUE(finished);
    m_jobs.Post(3, Note('p'));
    m_clock.Advance(1s);
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "");
}

// Of the tasks of one kind for a terminal, only the latest that has not started runs, and not before its own delay:
// whether the earlier one waits for its time or, due already, for its terminal. Other kinds, other terminals and a task
// that has started are left alone.
TEST_F(TerminalJobs, AMergedTaskTakesThePlaceOfTheOneOfItsKindThatHasNotStarted) {
    m_jobs.PostMerged(1, MergedTask::Delivery, Note('a'), 1s);
    m_jobs.PostMerged(1, MergedTask::ApbValue, Note('v'), 1s);
    m_jobs.PostMerged(2, MergedTask::Delivery, Note('o'), 1s);
    EXPECT_EQ(Advance(900ms), "");
    m_jobs.PostMerged(1, MergedTask::Delivery, Note('b'), 1s);
    std::string ran = Advance(100ms);
    std::ranges::sort(ran);
    EXPECT_EQ(ran, "ov");
    EXPECT_EQ(Advance(900ms), "b");

    std::promise<void> answer;
    std::atomic<bool> waiting = false;
    m_jobs.PostMerged(
        1, MergedTask::Delivery,
        [&, answered = answer.get_future().share()] {
            waiting = true;
            answered.wait();
        },
        1s);
    m_clock.Advance(1s);
    ASSERT_TRUE(testkit::Eventually([&] { return waiting.load(); }));
    m_jobs.PostMerged(1, MergedTask::Delivery, Note('c'), 1s);  // Behind the one that runs.
    m_clock.Advance(1s);
    m_jobs.PostMerged(1, MergedTask::Delivery, Note('d'), 1s);  // Due and waiting for the terminal: replaced.
    m_jobs.Post(1, Note('n'));
    m_clock.Advance(500ms);
    answer.set_value();
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "n");
    EXPECT_EQ(Advance(500ms), "d");
}

// Tasks that no thread can be started for hold up neither a flush nor the stop. They wait, and a worker that the system
// gives a second later runs them.
TEST_F(TerminalJobs, TasksForWhichNoThreadCanBeStartedWaitWithoutHoldingUpAFlush) {
    m_threadsRefused = true;
    m_jobs.Post(1, Note('a'));
    m_jobs.Post(2, Note('b'), 5ms);
    EXPECT_EQ(Advance(5ms), "");

    m_threadsRefused = false;
    m_clock.Advance(1s);
    EXPECT_EQ(AwaitSorted(2), "ab");
    m_jobs.Post(3, Note('c'));
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "c");

    m_threadsRefused = true;
    m_jobs.Post(4, Note('d'));
    m_jobs.Stop();
}

// When no further worker can be started, the one that there is serves the other terminals once it is free.
TEST_F(TerminalJobs, TheWorkersThatThereAreServeEveryTerminalWhenNoMoreCanStart) {
    std::promise<void> answer;
    std::atomic<bool> waiting = false;
    m_jobs.Post(1, [&, answered = answer.get_future().share()] {
        waiting = true;
        answered.wait();
    });
    ASSERT_TRUE(testkit::Eventually([&] { return waiting.load(); }));
    m_threadsRefused = true;
    m_jobs.Post(2, Note('x'));
    m_jobs.Post(3, Note('y'));
    m_jobs.Post(1, Note('z'));
    answer.set_value();
    m_jobs.Flush();
    EXPECT_EQ(AwaitSorted(3), "xyz");
}

}  // namespace
}  // namespace gk::server
