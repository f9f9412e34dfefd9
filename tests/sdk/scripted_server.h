#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "protocol/console_requests.h"
#include "sdk/automation/variant.h"
#include "testkit/base/manual_clock.h"
#include "testkit/base/temp_home.h"
#include "testkit/client/test_client.h"
#include "testkit/peer/scripted_peer.h"

namespace gk::sdk {

using msg::CNetMessage;
using testkit::CPeerScript;

/// The beginning of the reply to a request; the peer adds the tag.
inline CNetMessage ReplyTo(ConsoleRequestId request, ResultCode result = kOk) {
    return CNetMessage(FindConsoleRequest(request)->ReplyId()).AddNumber(result);
}

struct LateResult {
    HResult status = HResult::Ok;
    Variant value;
    VariantArray arguments;  ///< As the call has left them.
};

/// Calls a member by its name.
inline LateResult CallByName(CObject& object, std::string_view name, VariantArray arguments = {},
                             InvokeKind kind = InvokeKind::Method) {
    LateResult result{.arguments = std::move(arguments)};
    DispId member = 0;
    result.status = object.GetIDsOfNames(name, member);
    if (result.status == HResult::Ok) result.status = object.Invoke(member, kind, result.arguments, result.value);
    return result;
}

inline std::shared_ptr<CObject> ChildByName(CObject& object, std::string_view name, VariantArray arguments = {}) {
    return std::get<std::shared_ptr<CObject>>(CallByName(object, name, std::move(arguments)).value);
}

/// A client that is connected to a scripted peer, on a clock that stands still until a test moves it.
class ScriptedServer : public testing::Test {
protected:
    void SetUp() override {
        peer.Always(PVREQ_CONNECT_TO_SERVER, CPeerScript().Reply(ReplyTo(PVREQ_CONNECT_TO_SERVER)));
        ASSERT_EQ(client.Connect(peer.Port()), kOk);
    }

    /// With the same mask in every area.
    void LogIn(std::int32_t privilege = kAdminPrivilege, std::uint32_t mask = kAllFunctions) {
        const GKDB_PRIVINFO record{privilege, {}, mask, mask, mask, mask, mask};
        Answer(PVREQ_CHECK_ADMIN, ReplyTo(PVREQ_CHECK_ADMIN).AddNumber(1).AddRecord(record));
        ASSERT_EQ(client->CheckAdmin("0001", "1234", CredentialKind::Password), kOk);
    }

    void Answer(ConsoleRequestId request, CNetMessage reply) {
        peer.Expect(request, CPeerScript().Reply(std::move(reply)));
    }

    void AnswerRows(ConsoleRequestId request, std::uint32_t count, ByteSpan rows) {
        Answer(request, ReplyTo(request).AddNumber(count).Add(rows));
    }

    /// A script that lets the time pass and says nothing.
    CPeerScript After(Duration span) {
        return CPeerScript().Do([this, span](const CNetMessage&) { clock.Advance(span); });
    }

    /// Waits for the answer to a request, by which time the peer has seen every earlier one.
    void RoundTrip() {
        Answer(PVREQ_GET_SYSTEM_OPTION, ReplyTo(PVREQ_GET_SYSTEM_OPTION).AddRecord(GKDB_SERVEROPTION()));
        ASSERT_EQ(client->GetSystemOption(), kOk);
    }

    testkit::CTempHome home;
    testkit::CManualClock clock;
    testkit::CScriptedPeer peer;
    testkit::CTestClient client{home, clock};
};

}  // namespace gk::sdk
