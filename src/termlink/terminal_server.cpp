#include "termlink/terminal_server.h"

#include "protocol/terminal_messages.h"
#include "termlink/terminal_requests.h"

namespace gk::termlink {
namespace {

using msg::CNetMessage;
using msg::ConnectionId;

constexpr std::size_t kMaxConnections = 256;

/// A terminal is sent one command at a time and little else, so a backlog means that it has stopped reading.
///
/// Before it has logged in a terminal sends only its log-in, of a few dozen bytes. The largest that it sends after
/// that is the list of its users, 10,000 rows of 20 bytes at most; an image is 73 KB.
constexpr msg::NetLimits kLimits{
    .maxFrameSize = 1024 * 1024, .maxFrameSizeBeforeLogIn = 4 * 1024, .maxQueuedBytes = 1024 * 1024};

}  // namespace

CTerminalServer::CTerminalServer(const GKCOMEnvironment& environment, const CCallbackRegistry& callbacks)
    : CNetServer(environment.clock, environment.linkKey, kLimits),
      m_callbacks(callbacks),
      m_commands(environment.clock, Users()) {
    SetMode(msg::NET_MODE_PACKED);
}

void CTerminalServer::Close() {
    PurgeStaleConnections(true);
    Stop();
}

void CTerminalServer::DisconnectTerminals() {
    for (const msg::CNetUser& user : Users().GetUsers()) {
        const auto notice = IsValidNodeId(user.id) ? msg::DropNotice::Omit : msg::DropNotice::Send;
        DisconnectUser(user.thread, msg::NET_DISCONNECT_BY_SERVER, notice);
    }
}

bool CTerminalServer::OnIsConnectionAccepted(const std::string&) {
    if (GetNbUsers() < kMaxConnections) return true;
    PurgeStaleConnections(false);
    return false;
}

void CTerminalServer::OnMessage(ConnectionId id, CNetMessage& message) {
    if (m_commands.Offer(id, message)) return;

    const TerminalRequest request{message.GetId()};
    if (request == TerminalRequest::Disconnect) {
        Drop(id);
    } else if (request == TerminalRequest::Status) {
        if (IsValidNodeId(id)) TakeStatusReport(static_cast<NodeId>(id), message);
    } else if (const std::optional<LoginRequest> login = ReadLogin(message)) {
        LogIn(id, *login, message);
    } else if (const std::optional<CNetMessage> answer = ServeRequest(m_callbacks.Slots(), id, message)) {
        SendMessageToUser(id, *answer);
    }
}

void CTerminalServer::OnDisconnect(ConnectionId id, msg::NetDisconnectReason) {
    const CallbackSlots slots = m_callbacks.Slots();
    if (slots.OnTerminalDisconnect) slots.OnTerminalDisconnect(slots.user, id);
}

void CTerminalServer::OnClosing(ConnectionId id) {
    if (IsValidNodeId(id)) m_commands.Interrupt(static_cast<NodeId>(id));
}

void CTerminalServer::LogIn(ConnectionId id, const LoginRequest& login, const CNetMessage& message) {
    if (!IsValidNodeId(login.number)) {
        if (login.form != TerminalRequest::Login) Drop(id);
        return;
    }

    std::unique_lock lock(m_loginMutex);
    if (const msg::CNetUser holder = Users().GetUser(login.number)) {
        const HardwareAddress holderAddress = m_commands.Profile(login.number).hardwareAddress;
        lock.unlock();
        return ResolveClash(id, login, message.Tag(), holder.thread, holderAddress);
    }
    m_commands.SetProfile(login.number, login.profile);
    const bool renumbered = Users().ChangeUserId(id, login.number);
    if (renumbered && IsValidNodeId(id)) {
        // A terminal that takes another number has left its old one. The host must hear that before it hears of the
        // number's next holder.
        OnClosing(id);
        OnDisconnect(id, msg::NET_DISCONNECT_BY_CLIENT);
    }
    lock.unlock();
    if (!renumbered) return Drop(id);
    AdmitUser(login.number);

    if (const std::optional<CNetMessage> answer = AskHostAboutLogin(m_callbacks.Slots(), message)) {
        SendMessageToUser(login.number, *answer);
    } else {
        Drop(login.number);
    }
}

// Another device is refused. The same device has lost its old connection without our noticing: that one goes, and the
// terminal is left to log in again.
void CTerminalServer::ResolveClash(ConnectionId id, const LoginRequest& login, std::uint32_t tag,
                                   const msg::NetConnection& holder, const HardwareAddress& holderAddress) {
    if (login.profile.hardwareAddress != holderAddress) {
        CNetMessage refusal(AnswerId(login.form));
        SendMessageToUserAndWait(id,
                                 refusal.AddNumber(static_cast<std::uint32_t>(NodeStatus::NumberInUse)).AddNumber(tag));
        return Drop(id);
    }
    DisconnectUser(holder, msg::NET_DISCONNECT_BY_SERVER, msg::DropNotice::Omit);
    if (login.form != TerminalRequest::Login) Drop(id);
}

void CTerminalServer::TakeStatusReport(NodeId node, const CNetMessage& message) {
    const std::optional<StatusReport> report = ReadStatusReport(message, m_commands.Profile(node).firmwareVersion);
    if (!report) return;
    const GKTerminalStatus& status = report->status;

    const CallbackSlots slots = m_callbacks.Slots();
    if (slots.OnTerminalStatus) slots.OnTerminalStatus(slots.user, node, &status);
    if (slots.OnTerminalStatusValue) {
        slots.OnTerminalStatusValue(slots.user, node, status.userCount, status.networkTimeout);
    }
    if (slots.OnTerminalStatus || slots.OnTerminalStatusValue) m_commands.ReportProgress(node);

    if (status.wantsAnswer != 0) {
        SendMessageToUser(node,
                          CNetMessage(AnswerId(TerminalRequest::Status)).AddNumber(node).AddNumber(message.Tag()));
    }
}

}  // namespace gk::termlink
