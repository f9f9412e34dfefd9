#include "platform/timer_queue.h"

#include <future>
#include <stdexcept>

#include <gtest/gtest.h>

#include "testkit/base/manual_clock.h"
#include "testkit/base/wait.h"

namespace gk {
namespace {

using namespace std::chrono_literals;

class TimerQueue : public testing::Test {
protected:
    CTimerQueue::Task Note(char mark) {
        return [this, mark] { m_ran += mark; };
    }

    /// The marks of the tasks that fell due in this time.
    std::string Advance(Duration span) {
        m_clock.Advance(span);
        m_queue.Flush();
        return std::exchange(m_ran, "");
    }

    testkit::CManualClock m_clock;
    std::string m_ran;
    CTimerQueue m_queue{m_clock};
};

TEST_F(TimerQueue, RunsTasksInTheOrderTheyFallDue) {
    m_queue.Post(Note('c'), 20ms);
    m_queue.Post(Note('a'), 10ms);
    m_queue.Post(Note('b'), 10ms);
    EXPECT_EQ(Advance(9ms), "");
    EXPECT_EQ(Advance(11ms), "abc");
}

TEST_F(TimerQueue, ATaskThatThrowsCostsOnlyItsOwnRun) {
    CTimer timer(m_queue);
    timer.StartRepeating(1s, [&] {
        m_ran += 't';
        throw std::runtime_error("the disk is full");
    });
    m_queue.Post(Note('a'), 1s);
    EXPECT_EQ(Advance(1s), "ta");
    EXPECT_EQ(Advance(1s), "t");
}

TEST_F(TimerQueue, ARepeatingTimerKeepsItsBeatAndSkipsMissedRuns) {
    CTimer timer(m_queue);
    timer.StartRepeating(1s, Note('r'));
    EXPECT_EQ(Advance(5500ms), "r");
    EXPECT_EQ(Advance(500ms), "r");
    timer.StartOnce(2s, Note('o'));
    EXPECT_EQ(Advance(1s), "");
    EXPECT_EQ(Advance(1s), "o");
    timer.StartRepeating(1s, [&] {
        m_ran += 's';
        timer.Stop();
    });
    EXPECT_EQ(Advance(1s), "s");
    EXPECT_EQ(Advance(1s), "");
}

TEST_F(TimerQueue, DestroyingATimerWaitsForItsTaskAndEndsIt) {
    std::atomic<bool> started = false;
    std::atomic<bool> mayEnd = false;
    auto timer = std::make_unique<CTimer>(m_queue);
    timer->StartOnce(0ms, [&, self = timer.get()] {
        started = true;
        EXPECT_TRUE(testkit::Eventually([&] { return mayEnd.load(); }));
        self->StartOnce(1s, Note('x'));
    });
    ASSERT_TRUE(testkit::Eventually([&] { return started.load(); }));

    auto destroyed = std::async(std::launch::async, [&] { timer.reset(); });
    EXPECT_EQ(destroyed.wait_for(20ms), std::future_status::timeout);
    mayEnd = true;
    destroyed.get();
    EXPECT_EQ(Advance(1s), "");
}

TEST(Clock, ASleepEndsWithItsTimeOrAStopRequest) {
    EXPECT_TRUE(SystemClock().Sleep(1ms, {}));
    const std::jthread sleeper([](const std::stop_token& stop) { EXPECT_FALSE(SystemClock().Sleep(1h, stop)); });
}

}  // namespace
}  // namespace gk
