#include <atomic>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include "tests/termlink/link_fixture.h"

namespace gk::termlink {
namespace {

using enum TerminalCommand;
using testing::InvokeWithoutArgs;
using testing::SizeIs;

class Engine : public CLinkTest {
protected:
    /// The console that watches a long command. It is a server of its own, as in the real host.
    class CConsolePort final : public msg::CNetServer {
    public:
        CConsolePort() : CNetServer(SystemClock(), testkit::DefaultLinkKey()) { StartListening(0); }
        ~CConsolePort() override { Stop(); }

    private:
        bool OnIsConnectionAccepted(const std::string&) override { return true; }
        void OnConnect(msg::ConnectionId, const std::string&) override {}
        void OnMessage(msg::ConnectionId, CNetMessage&) override {}
        void OnDisconnect(msg::ConnectionId, msg::NetDisconnectReason) override {}
    };

    Engine() { EXPECT_TRUE(m_console.Sync()); }

    /// Moves the clock to just before the end of a wait, checks that nothing has happened, and completes it.
    void RunOut(Duration wait, std::future<ResultCode>& result, CVirtualTerminal& terminal) {
        const std::size_t commands = terminal.Commands().size();
        m_clock.Advance(wait - 1ms);
        EXPECT_EQ(result.wait_for(20ms), std::future_status::timeout);
        EXPECT_THAT(terminal.Commands(), SizeIs(commands));
        m_clock.Advance(1ms);
    }

    CConsolePort m_consolePort;
    CMessageClient m_console{m_consolePort.ListeningPort().value()};
    const GKProgressTarget m_target{msg::kFirstTemporaryId, &m_consolePort};
    const CNetMessage m_notice{0x4106};
};

TEST_F(Engine, ASilentTerminalCostsTheWaitOfTheCommandsClass) {
    GKTerminalImage image;
    const struct {
        TerminalCommand id;
        std::function<ResultCode()> command;
        std::vector<int> waits;
    } cases[] = {
        {ControlGate, [] { return GKCOM_ControlGate(kNode, 1); }, {1, 1}},
        {Format, [] { return GKCOM_FormatTerminal(kNode, nullptr); }, {2, 1}},
        {GetImage, [&] { return GKCOM_GetImage(kNode, &image); }, {2, 1}},
        {DeleteAllUsers, [&] { return GKCOM_DeleteUserAll(kNode, &m_target); }, {3}},
    };
    CVirtualTerminal& terminal = LogInTerminal();
    terminal.StaySilent();
    for (const auto& [id, command, waits] : cases) {
        std::future<ResultCode> result = InBackground(command);
        for (std::size_t phase = 0; phase < waits.size(); ++phase) {
            EXPECT_TRUE(terminal.WaitForCommand(id, phase + 1));
            RunOut(waits[phase] * kTimeout, result, terminal);
        }
        EXPECT_EQ(result.get(), GKCOMSVR_ERR_TIMEOUT);
        EXPECT_TRUE(terminal.Sync());
        EXPECT_THAT(terminal.Commands(id),
                    testing::AllOf(SizeIs(waits.size()), testing::Each(terminal.Commands().back())));
    }
}

TEST_F(Engine, TheResendIsAnsweredInPlaceOfALostReply) {
    CVirtualTerminal& terminal = LogInTerminal();
    terminal.LoseReply(RegisterUser, 1);
    const GKUserProperty user = SampleUser();
    std::future<ResultCode> result = InBackground([&] { return GKCOM_RegisterUser(kNode, &user, nullptr); });
    EXPECT_TRUE(terminal.WaitForCommand(RegisterUser));
    m_clock.Advance(kTimeout);
    EXPECT_EQ(result.get(), GKTERMINAL_ERR_USER_EXIST);
}

TEST_F(Engine, ProgressIsPassedOnAndMayExtendTheWait) {
    for (const std::uint16_t firmware : {1099, 1100}) {
        const NodeId node = firmware % 100 + 1;
        CVirtualTerminal& terminal = LogInTerminal({.node = node, .firmwareVersion = firmware});
        terminal.StaySilent();
        EXPECT_TRUE(terminal.ReportProgress()) << "of no concern to the console or the next command";

        std::future<ResultCode> result = InBackground([&] { return GKCOM_FormatTerminal(node, &m_target); });
        EXPECT_TRUE(terminal.WaitForCommand(Format));
        m_clock.Advance(2 * kTimeout);
        EXPECT_TRUE(terminal.ReportProgress());
        m_clock.Advance(kTimeout);
        EXPECT_TRUE(terminal.ReportStatus());
        RunOut(4 * kTimeout, result, terminal);
        EXPECT_EQ(result.get(), GKCOMSVR_ERR_TIMEOUT);

        EXPECT_TRUE(m_console.Sync());
        EXPECT_EQ(m_console.Receive(0ms), m_notice);
        EXPECT_EQ(m_console.Receive(0ms), m_notice);
        EXPECT_EQ(m_console.Receive(0ms), std::nullopt);
    }
}

TEST_F(Engine, AFirmwareDownloadReportsEveryChunk) {
    CVirtualTerminal& terminal = LogInTerminal();
    const testing::InSequence order;
    for (const std::uint32_t chunk : {1, 2, 3, 4}) {
        EXPECT_CALL(m_host, FirmwareProgress(chunk));
    }
    Bytes image(10'000, 1);
    image.back() = 2;
    EXPECT_EQ(GKCOM_UpdateFirmware(kNode, image.data(), image.size(), 4096, &m_target), kOk);

    EXPECT_EQ(terminal.State().firmware, image);
    EXPECT_EQ(terminal.Commands(FirmwareChunk).at(2).GetElementSize(1), 1808u);
    for (int chunk = 1; chunk <= 3; ++chunk) {
        EXPECT_EQ(m_console.Receive(), CNetMessage(m_notice).AddNumber(0xFFFFFFFF));
    }
    EXPECT_EQ(m_console.Receive(), m_notice);
}

TEST_F(Engine, OnlyTheReplyWithTheRightIdTagAndSenderCounts) {
    CMessageClient& terminal = LogInClient();
    CMessageClient& other = LogInClient(kNode + 1);
    const auto reply = [](std::uint32_t id, ResultCode result, std::uint32_t tag) {
        return CNetMessage(id).AddNumber(result).AddNumber(tag);
    };
    EXPECT_EQ(GKCOM_SetTerminalAPBValue(kNode, 1, false), kOk);
    const std::uint32_t earlierTag = terminal.Receive().value().Tag();
    EXPECT_EQ(earlierTag, m_clock.TickCount());

    std::future<ResultCode> result = InBackground([] { return GKCOM_SetTerminalAPBValue(kNode, 0, true); });
    const std::uint32_t tag = terminal.Receive().value().Tag();
    EXPECT_GT(tag, earlierTag) << "within the same millisecond";
    other.Send(reply(0x10010058, 1, tag));
    EXPECT_TRUE(other.Sync());
    terminal.Send(reply(0x10010058, 2, earlierTag));
    terminal.Send(reply(0x10010057, 3, tag));
    EXPECT_TRUE(terminal.Sync());
    terminal.Send(reply(0x10010058, 4, tag));
    EXPECT_EQ(result.get(), 4u);
}

TEST_F(Engine, AWaitEndsWithItsConnection) {
    const std::function<void(CVirtualTerminal&)> endings[] = {
        [](CVirtualTerminal& terminal) { terminal.Disconnect(); },
        [](CVirtualTerminal&) { GKCOM_DisconnectTerminal(kNode, false); },
        [](CVirtualTerminal&) { GKCOM_CloseConnection(); },
    };
    // On the machine's clock nothing but the end itself wakes the waiting threads.
    GKCOM_CloseConnection();
    ASSERT_EQ(GKCOM_OpenConnection(m_port.Number()), kOk);
    for (const auto& end : endings) {
        CVirtualTerminal terminal({.node = kNode, .networkTimeout = 255});
        ASSERT_TRUE(terminal.LogIn(m_port.Number()));
        terminal.StaySilent();
        std::future<ResultCode> running = InBackground([] { return GKCOM_ControlGate(kNode, 1); });
        std::future<ResultCode> queued = InBackground([] { return GKCOM_ControlGate(kNode, 2); });
        EXPECT_TRUE(terminal.WaitForCommand(ControlGate));
        end(terminal);
        EXPECT_EQ(running.get(), GKCOMSVR_ERR_CONNECTION_FAIL);
        EXPECT_EQ(queued.get(), GKCOMSVR_ERR_CONNECTION_FAIL);
        EXPECT_EQ(GKCOM_SetTerminalAPBValue(kNode, 1, false), GKCOMSVR_ERR_CONNECTION_FAIL);
    }
}

TEST_F(Engine, ACommandFromACallbackGetsItsReplyAndCallbacksNeverNest) {
    CVirtualTerminal& terminal = LogInTerminal();
    terminal.Hold(ControlGate);
    std::atomic<bool> inCallback = false;
    EXPECT_CALL(m_host, Cancel).WillOnce([&](NodeId node) {
        inCallback = true;
        const ResultCode result = GKCOM_ControlGate(node, 1);
        inCallback = false;
        return result;
    });
    EXPECT_CALL(m_host, Apb).WillOnce(InvokeWithoutArgs([&] {
        return inCallback ? GKCOMSVR_ERR_CALLBACK_ERROR : kOk;
    }));

    const auto first = terminal.Begin(CNetMessage(TerminalRequest::CancelAuthentication));
    EXPECT_TRUE(terminal.WaitForCommand(ControlGate));
    const auto second = terminal.Begin(CNetMessage(TerminalRequest::CheckApb));
    terminal.Recover();
    EXPECT_EQ(terminal.Await(first).value().Elements()[0].Value(), kOk);
    EXPECT_EQ(terminal.Await(second).value().Elements()[0].Value(), kOk);
}

TEST_F(Engine, ACallbackThatQueuesBehindAnotherCommandReadsThatCommandsReply) {
    CVirtualTerminal& terminal = LogInTerminal();
    terminal.Hold(Format);
    std::future<ResultCode> ahead = InBackground([] { return GKCOM_FormatTerminal(kNode, nullptr); });
    EXPECT_TRUE(terminal.WaitForCommand(Format));

    EXPECT_CALL(m_host, Cancel).WillOnce([&](NodeId node) {
        terminal.Recover();
        return GKCOM_ControlGate(node, 1);
    });
    EXPECT_EQ(terminal.CancelAuthentication(), kOk);
    EXPECT_EQ(ahead.get(), kOk);
}

TEST_F(Engine, CallbacksOfTwoTerminalsCanCommandEachOther) {
    CVirtualTerminal& first = LogInTerminal({.node = 1});
    CVirtualTerminal& second = LogInTerminal({.node = 2});
    std::latch bothInCallback(2);
    EXPECT_CALL(m_host, Cancel).Times(2).WillRepeatedly([&](NodeId node) {
        bothInCallback.arrive_and_wait();
        return GKCOM_ControlGate(3 - node, 1);
    });
    std::future<ResultCode> other = InBackground([&] { return first.CancelAuthentication(); });
    EXPECT_EQ(second.CancelAuthentication(), kOk);
    EXPECT_EQ(other.get(), kOk);
}

TEST_F(Engine, ClosingThePortEndsACallbacksWait) {
    CVirtualTerminal& terminal = LogInTerminal();
    terminal.StaySilent();
    EXPECT_CALL(m_host, Cancel).WillOnce([](NodeId node) {
        EXPECT_EQ(GKCOM_ControlGate(node, 1), GKCOMSVR_ERR_CONNECTION_FAIL);
        return kOk;
    });
    terminal.Begin(CNetMessage(TerminalRequest::CancelAuthentication));
    EXPECT_TRUE(terminal.WaitForCommand(ControlGate));
    GKCOM_CloseConnection();
}

TEST_F(Engine, ASilentOrHalfSentTerminalDelaysNoOther) {
    CMessageClient& stuck = LogInClient(1);
    std::future<ResultCode> waiting = InBackground([] { return GKCOM_ControlGate(1, 1); });
    EXPECT_TRUE(stuck.Receive());
    stuck.SendRaw(FromHex("64000000ffff00006600").value());

    CVirtualTerminal& terminal = LogInTerminal();
    EXPECT_EQ(GKCOM_ControlGate(kNode, 1), kOk);
    EXPECT_EQ(terminal.UploadAccess("0042", AuthRequestKind::Card), kOk);
    stuck.Drop();
    EXPECT_EQ(waiting.get(), GKCOMSVR_ERR_CONNECTION_FAIL);
}

TEST_F(Engine, EveryTerminalCanConnectWorkAndDropAtOnce) {
    constexpr int kRounds = 3;
    GKCOM_CloseConnection();
    ASSERT_EQ(GKCOM_OpenConnection(m_port.Number()), kOk);
    EXPECT_CALL(m_host, Disconnect).Times(kRounds * kMaxNodeId);
    ON_CALL(m_host, Log).WillByDefault([](NodeId node, auto) { return GKCOM_SetTerminal_Language(node, node); });

    const std::jthread meddler([](const std::stop_token& stop) {
        for (NodeId node = 1; !stop.stop_requested(); node = node % kMaxNodeId + 1) {
            EXPECT_THAT(GKCOM_ControlGate(node, 3), testing::AnyOf(kOk, GKCOMSVR_ERR_CONNECTION_FAIL));
            GKCOM_SetEncryptionType(node % 2);
        }
    });
    std::latch allLoggedIn(kMaxNodeId);
    const auto live = [&](NodeId node) {
        CVirtualTerminal terminal({.node = node, .loginForm = LoginForm{node % 3}, .networkTimeout = 255});
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_TRUE(terminal.LogIn(m_port.Number()));
            if (round == 0) allLoggedIn.arrive_and_wait();
            EXPECT_EQ(terminal.UploadAccess("0042", AuthRequestKind::Card), kOk);
            GKTerminalSettings settings;
            EXPECT_EQ(GKCOM_GetTerminal(node, &settings), kOk);
            EXPECT_EQ(settings.language, node);
            if ((node + round) % 2 == 0) GKCOM_DisconnectTerminal(node, true);
            terminal.Disconnect();
        }
    };
    std::vector<std::jthread> terminals;
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        terminals.emplace_back(live, node);
    }
}

}  // namespace
}  // namespace gk::termlink
