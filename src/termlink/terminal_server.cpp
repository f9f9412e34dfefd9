#include "termlink/terminal_server.h"

#include <chrono>
#include <thread>
#include <vector>

#include "msg/net_socket_thread.h"
#include "msg/waiting_connections.h"
#include "protocol/terminal_messages.h"
#include "protocol/terminal_model.h"
#include "termlink/terminal_requests.h"

namespace gk::termlink {
namespace {

using msg::CNetMessage;
using msg::ConnectionId;

constexpr std::size_t kMaxConnections = 256;

// A full port always holds a connection that has not logged in, which gives its place to a newcomer, only because
// there are fewer terminal numbers than places.
static_assert(kMaxConnections > kMaxNodeId);

/// A terminal is sent one command at a time and little else, so a backlog means that it has stopped reading.
///
/// Before it has logged in, and while it is not the registered terminal of its number, a terminal sends only its log-in
/// and its status, of a few dozen bytes. The largest that the registered terminal sends is the list of its users,
/// 10,000 rows of 20 bytes at most; an image is 73 KB.
///
/// A refusal of a log-in waits for the newcomer to take it, and a peer that reads takes it at once: one that does not
/// must not hold its thread for long.
///
/// Connections that a newcomer has claimed end on their own threads, which may still be at work for the host; twice the
/// places are enough for those.
constexpr msg::NetLimits kLimits{.maxFrameSize = 1024 * 1024,
                                 .maxFrameSizeBeforeLogIn = 4 * 1024,
                                 .maxRunningConnections = 2 * kMaxConnections,
                                 .maxQueuedBytes = 1024 * 1024,
                                 .sendPatience = std::chrono::seconds(1)};

/// How long a log-in waits for the connection that holds its number to answer a ping. One whose terminal has restarted
/// is reset at the ping, and one whose terminal has lost its power stays silent.
constexpr auto kAnswerPatience = std::chrono::seconds(1);

/// How long a log-in waits for a connection that is ending by itself to give its number up, and how often it looks.
constexpr auto kReleasePatience = kAnswerPatience + std::chrono::seconds(2);
constexpr auto kReleasePoll = std::chrono::milliseconds(5);

}  // namespace

CTerminalServer::CTerminalServer(const GKCOMEnvironment& environment, const CCallbackRegistry& callbacks,
                                 const CRegisteredAddresses& registered)
    : CNetServer(environment.clock, environment.linkKey, kLimits),
      m_callbacks(callbacks),
      m_registered(registered),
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
    if (GetNbUsers() < kMaxConnections) return true;

    // A terminal logs in as soon as it has connected, so those that wait for their log-in are mostly strangers'.
    const std::vector<msg::CNetUser> users = Users().GetUsers();
    std::vector<msg::WaitingConnection> waiting;
    for (const msg::CNetUser& user : users) {
        if (user.id >= msg::kFirstTemporaryId)
            waiting.push_back({user.id, user.thread->PeerAddress(), user.connectedAt});
    }
    const std::optional<ConnectionId> yielding = msg::ChooseYieldingConnection(waiting);
    return yielding && PurgeConnection(Users().GetUser(*yielding));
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

    CUniqueLock lock(m_loginMutex);
    const TimePoint deadline = SystemClock().Now() + kReleasePatience;
    while (const msg::CNetUser holder = Users().GetUser(login.number)) {
        // A terminal that logs in again on its own connection has nothing to displace.
        if (holder.id == id) break;
        const HardwareAddress holderAddress = m_commands.Profile(login.number).hardwareAddress;
        lock.Unlock();
        if (!Displaces(login, holder, holderAddress) || SystemClock().Now() > deadline) {
            return RefuseNumber(id, login, message.Tag());
        }
        // The host hears that the holder has gone before it hears of the log-in. A holder that is ending already gives
        // its number up by itself in a moment.
        if (!DisconnectUser(holder.thread, msg::NET_DISCONNECT_BY_SERVER, msg::DropNotice::Omit)) {
            std::this_thread::sleep_for(kReleasePoll);
        }
        lock.Lock();
    }
    m_commands.SetProfile(login.number, login.profile);
    const bool renumbered = Users().ChangeUserId(id, login.number);
    if (renumbered && IsValidNodeId(id) && id != static_cast<ConnectionId>(login.number)) {
        // A terminal that takes another number has left its old one. The host must hear that before it hears of the
        // number's next holder.
        OnClosing(id);
        OnDisconnect(id, msg::NET_DISCONNECT_BY_CLIENT);
    }
    lock.Unlock();
    if (!renumbered) return Drop(id);
    ReviewAdmission(login.number);

    if (const std::optional<CNetMessage> answer = AskHostAboutLogin(m_callbacks.Slots(), message)) {
        SendMessageToUser(login.number, *answer);
    } else {
        Drop(login.number);
    }
}

// A device that states the holder's own address is taken for the same one back on a new connection; but any peer may
// state any address, so the registered device, and the holder of a number that has none registered, is replaced only
// once its old connection no longer answers. The registered device finds its number taken by one that is not, and
// replaces it at once. Any other device is refused.
bool CTerminalServer::Displaces(const LoginRequest& login, const msg::CNetUser& holder,
                                const HardwareAddress& holderAddress) {
    const HardwareAddress& address = login.profile.hardwareAddress;
    const std::optional<HardwareAddress> registered = m_registered.Get(login.number);
    if (address == holderAddress) {
        // A holder that is not the registered device is no door, unless no device is registered yet: then it may be
        // the door that waits for an operator to register it.
        if (registered && registered != holderAddress) return true;
        // Whoever comes while another log-in pings the holder is refused; a device that is truly back tries again.
        if (m_probing[login.number].exchange(true)) return false;
        const bool answering = IsUserAnswering(holder.id, kAnswerPatience);
        m_probing[login.number] = false;
        return !answering;
    }
    return registered == address;
}

void CTerminalServer::RefuseNumber(ConnectionId id, const LoginRequest& login, std::uint32_t tag) {
    CNetMessage refusal(AnswerId(login.form));
    SendMessageToUserAndWait(id, refusal.AddNumber(static_cast<std::uint32_t>(NodeStatus::NumberInUse)).AddNumber(tag));
    Drop(id);
}

void CTerminalServer::ReviewAdmission(NodeId node) {
    // A log-in and a registration each review after their change, and the later review must see both.
    const CLock lock(m_reviewMutex);
    const std::optional<HardwareAddress> registered = m_registered.Get(node);
    AdmitUser(node, registered && *registered == m_commands.Profile(node).hardwareAddress);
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
