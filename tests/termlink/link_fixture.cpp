#include "tests/termlink/link_fixture.h"

namespace gk::termlink {

CHost::CHost() = default;
CHost::~CHost() = default;

// The entries are not named, so that the tests also hold the tables to their order.
void CHost::RegisterAll() {
    RegisterCallbacks(
        this, GKCOMEventCallbacks{Forward<&CHost::LoginCheck>, Forward<&CHost::Disconnect>,
                                  Forward<&CHost::StatusValue>, Forward<&CHost::Log>, Forward<&CHost::Authenticate>,
                                  Forward<&CHost::Cancel>, Forward<&CHost::UserExist>, Forward<&CHost::Enrolled>,
                                  Forward<&CHost::UserInfo>, Forward<&CHost::Apb>, Forward<&CHost::FingerprintNotice>,
                                  Forward<&CHost::UserValue>, Forward<&CHost::CustomMessage>,
                                  Forward<&CHost::UserInfo2>, Forward<&CHost::EnrolledWithImage>,
                                  Forward<&CHost::Image>, Forward<&CHost::Apb2>, Forward<&CHost::Enrolled2>});
    RegisterCallbacks(this, GKCOMImageCallbacks{Forward<&CHost::ImageDump>});
    RegisterCallbacks(this, GKCOMLoginCallbacks{Forward<&CHost::Login>, Forward<&CHost::Status>});
    RegisterCallbacks(this, GKCOMLoginCallbacks2{Forward<&CHost::Login2>, Forward<&CHost::Enrolled3>,
                                                 Forward<&CHost::Status>, Forward<&CHost::Login3>});
    RegisterCallbacks(this, GKCOMMenuCallbacks{Forward<&CHost::MenuEnroll>});
    RegisterCallbacks(this, GKCOMProgressCallbacks{Forward<&CHost::FirmwareProgress>});
}

void CLinkTest::SetUp() {
    m_host.RegisterAll();
    const GKCOMEnvironment environment{m_clock, testkit::DefaultLinkKey()};
    ASSERT_EQ(GKCOM_OpenConnection(m_port.Number(), &environment), kOk);
}

void CLinkTest::TearDown() {
    GKCOM_CloseConnection();
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        GKCOM_SetRegisteredAddress(node, nullptr);
    }
}

CMessageClient& CLinkTest::Connect() {
    CMessageClient& client = m_clients.emplace_back(m_port.Number());
    EXPECT_TRUE(client.Sync());
    return client;
}

CMessageClient& CLinkTest::LogInClient(NodeId node, std::uint16_t firmwareVersion) {
    CMessageClient& client = Connect();
    const GKTerminalLogin login{.nodeId = static_cast<std::uint8_t>(node),
                                .networkTimeout = kTimeout.count(),
                                .firmwareVersion = firmwareVersion};
    GKCOM_SetRegisteredAddress(node, &login.hardwareAddress);
    EXPECT_TRUE(client.Call(CNetMessage(0x10010071).AddRecord(login), 0x10000071));
    return client;
}

CVirtualTerminal& CLinkTest::LogInTerminal(testkit::TerminalSetup setup) {
    setup.networkTimeout = kTimeout.count();
    CVirtualTerminal& terminal = m_terminals.emplace_back(setup);
    EXPECT_TRUE(terminal.LogIn(m_port.Number()));
    return terminal;
}

GKUserProperty SampleUser(AuthType authType) {
    return {.userId = GKUserID("0042"),
            .level = TerminalUserLevel::Ordinary,
            .authType = authType,
            .groupId = 3,
            .password = FixedText<9>("secret"),
            .timezoneCode = 2,
            .cardNumber = 4711};
}

GKFingerprintBlock SampleTemplates() {
    return testkit::MakeTemplates({Bytes{1, 2}, Bytes{3, 4}});
}

}  // namespace gk::termlink
