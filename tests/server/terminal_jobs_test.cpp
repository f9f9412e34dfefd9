#include "server/terminals/terminal_jobs.h"

#include <algorithm>
#include <future>
#include <string>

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

    testkit::CManualClock m_clock;
    std::mutex m_mutex;
    std::string m_ran;
    CTerminalJobs m_jobs{m_clock};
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

}  // namespace
}  // namespace gk::server
