#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/terminal/terminal_connection.h"

namespace gk::testkit {

/// The server's result code and, after `kOk`, what came with it. Without an answer the result is
/// `GKCOMSVR_ERR_CONNECTION_FAIL` or `GKCOMSVR_ERR_TIMEOUT`.
template <class T>
struct ServerAnswer {
    ResultCode result = kOk;
    T value{};

    bool operator==(const ServerAnswer&) const = default;
};

/// `value` is the ID of the user whom the server let in, or refused only for the time.
using AuthAnswer = ServerAnswer<std::string>;

enum class Enrolment {
    New,           ///< A new user.
    NewPerFinger,  ///< A new user, with the templates packed per finger.
    Replace,       ///< New factors for a user who exists.
    FromMenu,      ///< A new user without templates, from the menu of a card terminal.
};

/// A template set from the samples in slot order. Throws when they do not fit.
GKFingerprintBlock MakeTemplates(std::initializer_list<ByteSpan> samples);

/// A terminal as the server meets it, over real TCP.
///
///     CVirtualTerminal door({.node = 3, .clock = &clock});
///     ASSERT_EQ(door.LogIn(port), NodeStatus::Normal);
///     EXPECT_EQ(door.PresentCard(4711).value, "0001");
///     EXPECT_EQ(door.UploadAccess("0001", AuthRequestKind::Card), kOk);
///
///     door.Refuse(TerminalCommand::DeleteUser, GKTERMINAL_ERR_DELETE_FP);
///     EXPECT_TRUE(door.User("0001"));
///
/// It leaves every decision to the server and knows nothing of fingerprints: templates are the caller's bytes. Each
/// request waits for its answer. State, faults and the connection are those of the base class.
class CVirtualTerminal : public CTerminalConnection {
public:
    using CTerminalConnection::CTerminalConnection;

    /// Identification among all users, and verification of one.
    AuthAnswer PresentFinger(ByteSpan captured);
    AuthAnswer PresentFinger(std::string_view userId, ByteSpan captured);
    AuthAnswer PresentPassword(std::string_view userId, std::string_view password);
    AuthAnswer PresentCard(std::uint32_t cardNumber);

    /// Any kind of request. `subject` is a user ID, the beginning of one or a group's number.
    AuthAnswer Authenticate(AuthRequestKind kind, std::string_view subject, ByteSpan factor);

    /// The same in two steps, for a test that acts while the server searches.
    PendingRequest BeginAuthentication(AuthRequestKind kind, std::string_view subject, ByteSpan factor);
    AuthAnswer AwaitAuthentication(const PendingRequest& request);
    ResultCode CancelAuthentication();

    /// Gives the event the next index if its own is 0 and the terminal's time if its year is 0, and keeps it in the
    /// terminal's log.
    GKTerminalEvent RecordEvent(GKTerminalEvent event);

    /// Sends an event as it is, perhaps for the second time.
    ResultCode SendEvent(const GKTerminalEvent& event);

    /// These record an event and send it. The door and alarm codes also change what status reports say.
    ResultCode UploadEvent(const GKTerminalEvent& event) { return SendEvent(RecordEvent(event)); }
    ResultCode UploadAccess(std::string_view userId, AuthRequestKind check, std::uint8_t result = 0);
    ResultCode UploadDoor(std::uint8_t code);
    ResultCode UploadAlarm(std::uint8_t code);

    /// The terminal does not store the user by itself: the server sends the record back.
    ResultCode Enrol(const GKUserProperty& user, const GKFingerprintBlock& templates = {},
                     Enrolment kind = Enrolment::New);

    ServerAnswer<std::uint32_t> CheckUserExist(std::string_view userId);
    ServerAnswer<GKUserProperty> GetUserInfo(std::string_view userId);
    ServerAnswer<GKUserProperty> GetUserInfo2(std::string_view userId);

    /// The value is 1 when anti-passback refuses the user. Direction 2 is the way back.
    ServerAnswer<std::uint32_t> CheckApb(std::string_view userId);
    ServerAnswer<std::uint32_t> CheckApb(std::string_view userId, std::uint32_t direction);

    /// No message is `kOk` without lines.
    ServerAnswer<std::vector<GKCustomMessage>> GetCustomMessage(std::string_view userId);

private:
    template <class T, class Read>
    ServerAnswer<T> Conclude(const PendingRequest& request, Read read);

    ResultCode AskForResult(msg::CNetMessage request);
    ServerAnswer<std::uint32_t> AskForNumber(msg::CNetMessage request);
    ServerAnswer<GKUserProperty> AskForProperty(msg::CNetMessage request);

    std::atomic<std::uint32_t> m_lastEventIndex = 0;
};

}  // namespace gk::testkit
