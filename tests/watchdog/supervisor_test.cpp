#include "watchdog/supervisor.h"

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "platform/instance_lock.h"
#include "protocol/local_messages.h"
#include "testkit/base/manual_clock.h"
#include "testkit/base/temp_home.h"
#include "testkit/base/wait.h"

namespace gk::watchdog {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

/// Plays the server, the window and the mailbox. The supervisor's thread is idle whenever the test's own touches
/// anything.
class Supervisor : public testing::Test, public CServerControl, public CWatchdogObserver {
protected:
    void Begin(std::function<bool()> probe = {}) {
        const auto postMark = [this](std::uint32_t mark) { Mail([this, mark] { m_supervisor->OnMark(mark); }); };
        m_supervisor.emplace(CSupervisor::Parts{m_queue, *this, m_log, *this, std::move(probe), postMark});
        Call(&CSupervisor::Start);
    }

    /// What reaches the mailbox is handed on at once, unless the test holds it back.
    void Mail(std::function<void()> message) {
        if (m_isMailHeld) return m_mail.push_back(std::move(message));
        m_queue.Post(std::move(message));
    }

    void HandOnTheMail() {
        m_isMailHeld = false;
        for (auto& message : std::exchange(m_mail, {})) {
            m_queue.Post(std::move(message));
        }
        m_queue.Flush();
    }

    void Call(void (CSupervisor::*command)()) {
        m_queue.Post([this, command] { (*m_supervisor.*command)(); });
        m_queue.Flush();
    }

    /// What is done to the server in that time.
    std::vector<std::string> Pass(std::chrono::seconds span) {
        for (; span > 0s; --span) {
            m_clock.Advance(1s);
            m_queue.Flush();
        }
        return std::exchange(m_deeds, {});
    }

    std::string LogFile(const std::string& date = "20260114") {
        m_log.Flush();
        return ReadFile(m_home.File("LOG") / (date + "_chk.txt")).value_or("");
    }

    bool IsPresent() override { return m_isPresent; }
    void Post(std::uint32_t message) override { m_deeds.emplace_back(message == WM_WATCHDOG_ABORT ? "abort" : "ask"); }
    void Start() override { m_deeds.emplace_back("start"); }
    void Terminate() override { m_deeds.emplace_back("kill"); }
    void CancelStart() override {}
    void OnReply(int count) override { m_replyCount = count; }
    void OnLogLine(const std::string& line) override { m_list.push_back(line); }
    void OnLogFailure(const std::string& text) override { m_failures.push_back(text); }

    bool m_isPresent = true;
    bool m_isMailHeld = false;
    std::vector<std::function<void()>> m_mail;
    int m_replyCount = -1;
    std::vector<std::string> m_deeds;
    std::vector<std::string> m_list;
    std::vector<std::string> m_failures;
    testkit::CTempHome m_home;
    testkit::CManualClock m_clock;
    CCheckLog m_log{m_home, m_clock, *this};
    CTimerQueue m_queue{m_clock};
    std::optional<CSupervisor> m_supervisor;
};

TEST_F(Supervisor, KillsAtThe301stUnansweredCheckCountedFromTheLastAnswer) {
    Begin();
    EXPECT_THAT(Pass(2s), ElementsAre("ask"));
    EXPECT_THAT(Pass(300 * 2s), std::vector<std::string>(100, "ask"));
    Call(&CSupervisor::OnServerAlive);

    EXPECT_THAT(Pass(2s), ElementsAre("ask"));
    EXPECT_THAT(Pass(300 * 2s), std::vector<std::string>(100, "ask"));
    EXPECT_THAT(Pass(2s), ElementsAre("kill"));
    EXPECT_THAT(m_list.back(), EndsWith("] Terminate GKServer"));
    EXPECT_THAT(Pass(4s), ElementsAre("ask"));
}

TEST_F(Supervisor, StartsAFailingServerEveryFiveSecondsUnlessStoppedOrForestalled) {
    m_isPresent = false;
    Begin();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_THAT(Pass(4s), IsEmpty());
        EXPECT_THAT(Pass(1s), ElementsAre("start"));
    }

    Pass(3s);
    Call(&CSupervisor::Stop);
    EXPECT_THAT(Pass(20s), IsEmpty());

    Call(&CSupervisor::Start);
    Pass(3s);
    m_isPresent = true;
    EXPECT_THAT(Pass(4s), ElementsAre("ask"));
}

TEST_F(Supervisor, StartsNoServerWhoseFarewellWaitsInTheMailbox) {
    Begin();
    EXPECT_THAT(Pass(2s), ElementsAre("ask"));

    // The server posts its farewell and then lets go of its lock, while the mailbox's thread is slow to hand it on.
    m_isMailHeld = true;
    Mail([this] { m_supervisor->End(CSupervisor::Ending::ServerClosed); });
    m_isPresent = false;
    EXPECT_THAT(Pass(4s), IsEmpty());
    HandOnTheMail();
    EXPECT_THAT(Pass(20s), IsEmpty());
    EXPECT_THAT(LogFile(), Not(HasSubstr("Restart")));
}

TEST_F(Supervisor, StartsAServerThatWentWithoutAWordOnceTheMailboxHasBeenHeard) {
    Begin();
    Pass(2s);
    m_isMailHeld = true;
    m_isPresent = false;
    EXPECT_THAT(Pass(6s), IsEmpty());
    HandOnTheMail();
    EXPECT_THAT(Pass(3s), ElementsAre("start"));

    // A mailbox that passes no mark on holds the restart back by three more checks at most.
    m_isMailHeld = true;
    EXPECT_THAT(Pass(8s), IsEmpty());
    EXPECT_THAT(Pass(3s), ElementsAre("start"));
}

TEST_F(Supervisor, HoldsTheServerBackWhileTheDatabaseIsAway) {
    bool hasDatabase = false;
    int probes = 0;
    Begin([&] {
        ++probes;
        return hasDatabase;
    });
    EXPECT_THAT(Pass(2s), ElementsAre("abort"));
    m_isPresent = false;
    probes = 0;
    EXPECT_THAT(Pass(30s), IsEmpty());
    EXPECT_EQ(probes, 30);

    // The log shows the wait as it begins, and once a minute while it lasts.
    const auto waits = [this] {
        const std::string log = LogFile();
        std::size_t count = 0;
        for (std::size_t at = log.find("] Waiting for the database"); at != std::string::npos;
             at = log.find("] Waiting for the database", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(waits(), 1);
    Pass(31s);
    EXPECT_EQ(waits(), 2);

    hasDatabase = true;
    EXPECT_THAT(Pass(3s), IsEmpty());
    EXPECT_THAT(Pass(1s), ElementsAre("start"));
    m_isPresent = true;
    EXPECT_THAT(Pass(2s), ElementsAre("ask"));
}

TEST_F(Supervisor, CountsRepliesFromZeroTo9999) {
    Begin();
    for (const auto& [replies, shown] : {std::pair{1, 0}, {9'999, 9'999}, {1, 0}}) {
        for (int reply = 0; reply < replies; ++reply) {
            m_supervisor->OnServerAlive();
        }
        EXPECT_EQ(m_replyCount, shown);
    }
}

TEST_F(Supervisor, WritesEachEventToItsOwnLogs) {
    Begin();
    Call(&CSupervisor::OnServerAborted);
    m_clock.SetLocal(testkit::At(2026, 2, 3, 4, 5, 6));
    m_supervisor->End(CSupervisor::Ending::ServerClosed);

    EXPECT_THAT(
        m_list,
        ElementsAre("[20260114 12:00:00] Start GKSvrChk", "[20260114 12:00:00] SQL Server abnormal status",
                    "[20260114 12:00:00] Terminate GKServer", "[20260114 12:00:00] Checking the SQL Server status."));
    EXPECT_EQ(
        LogFile(),
        "[12:00:00] Start GKSvrChk\r\n[12:00:00] SQL Server abnormal status\r\n[12:00:00] Terminate GKServer\r\n");
    EXPECT_EQ(LogFile("20260203"), "[04:05:06] GKServer makes  GKSvrChk close\r\n");
}

TEST_F(Supervisor, RestartsWithoutALogAndComplainsOnce) {
    ReplaceFile(m_home.File("LOG"), "in the way");
    m_isPresent = false;
    Begin();
    EXPECT_THAT(Pass(10s), ElementsAre("start", "start"));
    m_log.Flush();
    EXPECT_THAT(m_failures, ElementsAre(StartsWith("Error writing to " + m_home.File("LOG").string())));

    std::filesystem::remove(m_home.File("LOG"));
    Pass(2s);
    EXPECT_EQ(LogFile(), "[12:00:12] Restart GKServer\r\n");
}

TEST(ServerControl, KnowsAServerThatHangsBeforeItHasTakenItsLock) {
    const testkit::CTempHome home;
    const Path program = home.File("server");
    ReplaceFile(program, "#!/bin/sh\nexec sleep 600\n", 0700);
    CServerProgram server(home, program);
    for (const auto end : {&CServerProgram::Terminate, &CServerProgram::CancelStart}) {
        EXPECT_FALSE(server.IsPresent());
        server.Start();
        EXPECT_TRUE(server.IsPresent());
        (server.*end)();
        EXPECT_TRUE(testkit::Eventually([&] { return !server.IsPresent(); }));
    }

    std::filesystem::remove(program);
    server.Start();
    EXPECT_FALSE(server.IsPresent());
}

TEST(ServerControl, KillsTheHolderOfTheLock) {
    const testkit::CTempHome home;
    const auto terminateSelf = [&] {
        const auto lock = CInstanceLock::TryAcquire(home, kServerNames.lock);
        CServerProgram(home, {}).Terminate();
    };
    EXPECT_EXIT(terminateSelf(), testing::KilledBySignal(SIGKILL), "");
}

}  // namespace
}  // namespace gk::watchdog
