#include "server/terminals/terminal_jobs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "testkit/base/manual_clock.h"
#include "testkit/base/wait.h"

namespace gk::server {
namespace {

using namespace std::chrono_literals;

/// A task that runs until it is released, as for a terminal that does not answer. It is released when it goes at the
/// latest, so that a test that fails does not hang.
class CHang {
public:
    CHang() = default;
    CHang(const CHang&) = delete;
    CHang& operator=(const CHang&) = delete;
    ~CHang() { Release(); }

    CTerminalJobs::Task Task() const {
        return [started = m_started, released = m_released] {
            *started = true;
            released.wait();
        };
    }

    [[nodiscard]] bool AwaitStart() const {
        return testkit::Eventually([&] { return m_started->load(); });
    }

    void Release() {
        if (!std::exchange(m_isReleased, true)) m_release.set_value();
    }

private:
    std::shared_ptr<std::atomic<bool>> m_started = std::make_shared<std::atomic<bool>>(false);
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    bool m_isReleased = false;
};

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
    std::atomic<int> m_workersStarted = 0;
    CTerminalJobs m_jobs{m_clock, [this](std::function<void()> work) {
                             if (m_threadsRefused) throw std::system_error(EAGAIN, std::generic_category());
                             ++m_workersStarted;
                             return std::jthread(std::move(work));
                         }};
};

// A terminal whose task waits holds up only its own later tasks; every other terminal's run meanwhile, and its own
// follow in their order once it answers.
TEST_F(TerminalJobs, ATaskThatWaitsHoldsUpOnlyItsOwnTerminal) {
    CHang hang;
    m_jobs.Post(1, hang.Task());
    ASSERT_TRUE(hang.AwaitStart());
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

    hang.Release();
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

// Tasks posted for many terminals at once each take their place behind what their own terminal has queued already.
TEST_F(TerminalJobs, TasksPostedForEachTerminalAtOnceKeepEachTerminalsOrder) {
    CHang hang;
    m_jobs.Post(1, hang.Task());
    ASSERT_TRUE(hang.AwaitStart());
    m_jobs.Post(1, Note('a'));
    const NodeId nodes[] = {1, 2, 3};
    m_jobs.PostEach(nodes, [this](NodeId node) { return Note(static_cast<char>('0' + node)); });
    EXPECT_EQ(AwaitSorted(2), "23");

    hang.Release();
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "a1");

    m_jobs.Stop();
    m_jobs.PostEach(nodes, [this](NodeId) { return Note('x'); });
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "");
}

// The system takes a while to give each thread, and a change for many terminals may need many: a post for another
// terminal meanwhile waits for none of them.
TEST_F(TerminalJobs, APostWaitsForNoWorkerThatAnotherPostStarts) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<std::thread::id> slowStarter;
    std::atomic<bool> starting = false;
    CTerminalJobs jobs(m_clock, [&](std::function<void()> work) {
        if (std::this_thread::get_id() == slowStarter.load()) {
            starting = true;
            released.wait();
        }
        return std::jthread(std::move(work));
    });
    auto fanOut = std::async(std::launch::async, [&] {
        slowStarter = std::this_thread::get_id();
        const NodeId nodes[] = {1, 2, 3};
        jobs.PostEach(nodes, [this](NodeId) { return Note('a'); });
    });
    ASSERT_TRUE(testkit::Eventually([&] { return starting.load(); }));

    // The post starts a worker of its own, which serves the fan-out's terminals too meanwhile.
    auto post = std::async(std::launch::async, [&] { jobs.Post(9, Note('b')); });
    EXPECT_EQ(post.wait_for(testkit::kPatience), std::future_status::ready);
    EXPECT_EQ(AwaitSorted(4), "aaab");
    release.set_value();
    fanOut.get();
    post.get();
}

// A stop that comes while a post starts workers waits for that post, which starts no more, so that nothing starts or
// touches the jobs once the stop has returned.
TEST_F(TerminalJobs, AStopWaitsForAPostThatStartsWorkers) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> starts = 0;
    CTerminalJobs jobs(m_clock, [&](std::function<void()> work) {
        if (++starts == 1) released.wait();
        return std::jthread(std::move(work));
    });
    auto fanOut = std::async(std::launch::async, [&] {
        const NodeId nodes[] = {1, 2, 3};
        jobs.PostEach(nodes, [this](NodeId) { return Note('a'); });
    });
    ASSERT_TRUE(testkit::Eventually([&] { return starts == 1; }));

    auto stopped = std::async(std::launch::async, [&] { jobs.Stop(); });
    EXPECT_EQ(stopped.wait_for(50ms), std::future_status::timeout);
    release.set_value();
    stopped.get();
    fanOut.get();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Ran(), "");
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

// Of the tasks of one kind for a terminal, only the latest that has not started runs. One that waits for its time is
// put off to the latest delay; one that is due already keeps its place in the terminal's queue, or a task posted again
// and again would never run. Other kinds, other terminals and a task that has started are left alone.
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

    CHang hang;
    m_jobs.PostMerged(1, MergedTask::Delivery, hang.Task(), 1s);
    m_clock.Advance(1s);
    ASSERT_TRUE(hang.AwaitStart());
    m_jobs.PostMerged(1, MergedTask::Delivery, Note('c'), 1s);  // Behind the one that runs.
    m_clock.Advance(1s);
    m_jobs.Post(1, Note('n'));
    m_jobs.PostMerged(1, MergedTask::Delivery, Note('d'), 1s);  // Due and waiting for the terminal: in its place.
    m_jobs.PostMerged(1, MergedTask::Delivery, Note('e'), 1s);
    m_clock.Advance(1s);
    hang.Release();
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "en");
    EXPECT_EQ(Advance(1s), "");
}

// The work that takes a due task's place was posted with a delay, as to let a terminal that logs in again have its
// answer first; when the terminal is free sooner, the work waits for its time and the terminal's next task goes on.
TEST_F(TerminalJobs, AMergedTaskInADueOnesPlaceStillWaitsForItsDelay) {
    CHang hang;
    m_jobs.Post(1, hang.Task());
    ASSERT_TRUE(hang.AwaitStart());
    m_jobs.PostMerged(1, MergedTask::ApbValue, Note('a'), 1s);
    m_clock.Advance(1s);
    m_jobs.Post(1, Note('n'));
    m_jobs.PostMerged(1, MergedTask::ApbValue, Note('b'), 1s);
    m_clock.Advance(500ms);
    hang.Release();
    m_jobs.Flush();
    EXPECT_EQ(Ran(), "n");
    EXPECT_EQ(Advance(499ms), "");
    EXPECT_EQ(Advance(1ms), "b");
}

// Tasks that no thread can be started for hold up no flush. They wait, and a worker that the system gives a second
// later runs them.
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
}

// When threads can be had again, every terminal that waited for one meanwhile gets a worker of its own, so one that
// does not answer holds up none of the others.
TEST_F(TerminalJobs, TerminalsThatWaitedForThreadsGetAWorkerEachOnceThreadsReturn) {
    CHang first;
    m_jobs.Post(1, first.Task());
    ASSERT_TRUE(first.AwaitStart());
    m_threadsRefused = true;
    CHang second;
    m_jobs.Post(2, second.Task());
    m_jobs.Post(3, Note('x'));
    m_jobs.Post(4, Note('y'));

    m_threadsRefused = false;
    m_clock.Advance(1s);
    EXPECT_TRUE(second.AwaitStart());
    EXPECT_EQ(AwaitSorted(2), "xy");
}

// When no further worker can be started, the one that there is serves the other terminals once it is free.
TEST_F(TerminalJobs, TheWorkersThatThereAreServeEveryTerminalWhenNoMoreCanStart) {
    CHang hang;
    m_jobs.Post(1, hang.Task());
    ASSERT_TRUE(hang.AwaitStart());
    m_threadsRefused = true;
    m_jobs.Post(2, Note('x'));
    m_jobs.Post(3, Note('y'));
    m_jobs.Post(1, Note('z'));
    hang.Release();
    m_jobs.Flush();
    EXPECT_EQ(AwaitSorted(3), "xyz");
}

// The stop waits only for the tasks that run. What waits behind them, or for a thread that the system refused, is
// dropped, and the workers that finish take up nothing and start no other.
TEST_F(TerminalJobs, AfterTheStopNothingRunsAndNoWorkerStarts) {
    std::array<CHang, 4> hangs;
    for (NodeId node = 1; node <= 4; ++node) {
        m_jobs.Post(node, hangs[node - 1].Task());
        ASSERT_TRUE(hangs[node - 1].AwaitStart());
        m_jobs.Post(node, Note('a'));
    }
    m_threadsRefused = true;
    m_jobs.Post(5, Note('r'));
    m_threadsRefused = false;
    const int started = m_workersStarted;

    auto stopped = std::async(std::launch::async, [&] { m_jobs.Stop(); });
    m_jobs.Flush();  // Returns, while the tasks still run, once the stop has begun.
    for (CHang& hang : hangs)
        hang.Release();
    stopped.get();
    EXPECT_EQ(m_workersStarted, started);
    m_clock.Advance(1s);
    EXPECT_EQ(Ran(), "");
}

}  // namespace
}  // namespace gk::server
