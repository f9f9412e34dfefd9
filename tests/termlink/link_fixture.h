#pragma once

#include <chrono>
#include <deque>
#include <future>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "termlink/terminal_link.h"
#include "testkit/base/manual_clock.h"
#include "testkit/base/reserved_port.h"
#include "testkit/terminal/virtual_terminal.h"

namespace gk::termlink {

using namespace std::chrono_literals;
using msg::CNetMessage;
using testing::_;
using testing::Return;
using testkit::CMessageClient;
using testkit::CVirtualTerminal;
using testkit::Eventually;
using testkit::LoginForm;

/// A host with every slot filled. A callback without an expectation succeeds.
class CHost {
public:
    CHost();
    ~CHost();

    void RegisterAll();

    MOCK_METHOD(ResultCode, LoginCheck, (const GKTerminalLogin*, NodeStatus*));
    MOCK_METHOD(ResultCode, Login, (const GKTerminalLogin*, NodeStatus*, GKTerminalTime*));
    MOCK_METHOD(ResultCode, Login2, (const GKTerminalLogin2*, NodeStatus*, GKTerminalTime*));
    MOCK_METHOD(ResultCode, Login3, (const GKTerminalLogin3*, NodeStatus*, GKTerminalTime*));
    MOCK_METHOD(ResultCode, Disconnect, (msg::ConnectionId));
    MOCK_METHOD(ResultCode, Status, (NodeId, const GKTerminalStatus*));
    MOCK_METHOD(ResultCode, StatusValue, (NodeId, std::uint16_t, std::uint8_t));
    MOCK_METHOD(ResultCode, Log, (NodeId, const GKTerminalEvent*));
    MOCK_METHOD(ResultCode, Authenticate, (NodeId, std::uint32_t, const GKAuthRequest*, const GKAuthData*));
    MOCK_METHOD(ResultCode, Cancel, (NodeId));
    MOCK_METHOD(ResultCode, UserExist, (NodeId, const GKUserID*, std::uint32_t*));
    MOCK_METHOD(ResultCode, Apb, (NodeId, const GKUserID*, std::uint32_t*));
    MOCK_METHOD(ResultCode, Apb2, (NodeId, const GKUserID*, std::uint32_t*, std::uint32_t));
    MOCK_METHOD(ResultCode, UserInfo, (NodeId, const GKUserID*, GKUserProperty*));
    MOCK_METHOD(ResultCode, UserInfo2, (NodeId, const GKUserID*, GKUserProperty*));
    MOCK_METHOD(ResultCode, UserValue, (NodeId, const GKUserID*, std::uint32_t));
    MOCK_METHOD(ResultCode, CustomMessage, (NodeId, const GKUserID*, GKCustomMessages*, std::uint32_t*));
    MOCK_METHOD(ResultCode, Enrolled, (NodeId, const GKUserProperty*, const GKFingerprintBlock*));
    MOCK_METHOD(ResultCode, Enrolled2, (NodeId, const GKUserProperty*, const GKFingerprintBlock*));
    MOCK_METHOD(ResultCode, Enrolled3, (NodeId, const GKUserProperty*, const GKFingerprintBlock*));
    MOCK_METHOD(ResultCode, EnrolledWithImage,
                (NodeId, const GKUserProperty*, const GKFingerprintBlock*, const GKFingerprintImage*, std::uint32_t));
    MOCK_METHOD(ResultCode, MenuEnroll, (NodeId, const GKUserProperty*));
    MOCK_METHOD(ResultCode, FingerprintNotice, (NodeId, const GKUserID*, const GKTemplateSlot::Data*));
    MOCK_METHOD(ResultCode, Image, (NodeId, const GKFingerprintImage*));
    MOCK_METHOD(ResultCode, ImageDump, (NodeId, const GKAuthImageDump*));
    MOCK_METHOD(ResultCode, FirmwareProgress, (std::uint32_t));
};

/// The slot that calls a member of the host.
template <auto Member, class... Arguments>
ResultCode Forward(void* host, Arguments... arguments) {
    return (static_cast<CHost*>(host)->*Member)(arguments...);
}

/// The library with its port open, on a clock that stands still. Clients and terminals live until it has closed.
class CLinkTest : public testing::Test {
protected:
    static constexpr NodeId kNode = 7;
    static constexpr std::chrono::seconds kTimeout{4};

    void SetUp() override;
    void TearDown() override;

    /// Connected, but not logged in.
    CMessageClient& Connect();

    /// Both name `kTimeout` in their log-in. The client logs in as the registered terminal of its number.
    CMessageClient& LogInClient(NodeId node = kNode, std::uint16_t firmwareVersion = 2576);
    CVirtualTerminal& LogInTerminal(testkit::TerminalSetup setup = {.node = kNode});

    template <class Command>
    static std::future<ResultCode> InBackground(Command command) {
        return std::async(std::launch::async, command);
    }

    testkit::CManualClock m_clock;
    testkit::CReservedPort m_port;
    testing::NiceMock<CHost> m_host;
    std::deque<CMessageClient> m_clients;
    std::deque<CVirtualTerminal> m_terminals;
};

/// A user with every field set.
GKUserProperty SampleUser(AuthType authType = AuthType::FingerprintAndPassword);

/// One finger, whose samples have the same length.
GKFingerprintBlock SampleTemplates();

}  // namespace gk::termlink
