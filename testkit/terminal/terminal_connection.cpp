#include "testkit/terminal/terminal_connection.h"

#include <algorithm>
#include <utility>

#include <sys/socket.h>

#include "platform/tcp.h"

namespace gk::testkit {

using msg::CNetMessage;

CTerminalConnection::CTerminalConnection(const TerminalSetup& setup, const msg::CDesKey& key)
    : m_node(setup.node), m_key(key), m_device(setup) {}

CTerminalConnection::~CTerminalConnection() {
    const CLock lock(m_mutex);
    HangUp(SHUT_RDWR);
}

bool CTerminalConnection::Connect(const std::string& host, std::uint16_t port) {
    Disconnect();
    m_thread = {};
    CDescriptor socket = ConnectTcp(host, port, kPatience);
    if (!socket) return false;

    const CLock lock(m_mutex);
    m_socket = std::make_unique<msg::CNetSocket>(std::move(socket), m_key);
    m_receiving = true;
    m_hungUp = m_gotDropNotice = m_frozen = false;
    m_held.clear();
    m_thread = std::jthread([this, &connected = *m_socket] { Run(connected); });
    return true;
}

std::optional<NodeStatus> CTerminalConnection::LogIn(const std::string& host, std::uint16_t port) {
    if (!Connect(host, port)) return std::nullopt;
    CUniqueLock lock(m_mutex);
    CNetMessage login = m_device.LoginMessage();
    lock.Unlock();

    const std::optional<CNetMessage> answer = Ask(std::move(login));
    if (!answer) return std::nullopt;
    return NodeStatus{msg::CNetReader(*answer).ReadSigned()};
}

void CTerminalConnection::Drop() {
    const CLock lock(m_mutex);
    HangUp(SHUT_WR);
}

// Only the sending side is closed, so that the server's own closing can still be seen.
void CTerminalConnection::Disconnect() {
    CUniqueLock lock(m_mutex);
    HangUp(SHUT_WR);
    if (!m_changed.WaitFor(lock, kPatience, [&]() GK_REQUIRES(m_mutex) { return !m_receiving; })) HangUp(SHUT_RDWR);
}

bool CTerminalConnection::IsConnected() const {
    const CLock lock(m_mutex);
    return m_receiving && !m_hungUp;
}

bool CTerminalConnection::GotDropNotice() const {
    const CLock lock(m_mutex);
    return m_gotDropNotice;
}

int CTerminalConnection::KeepAlives() const {
    const CLock lock(m_mutex);
    return m_keepAlives;
}

HardwareAddress CTerminalConnection::Address() const {
    const CLock lock(m_mutex);
    return m_device.Address();
}

GKTerminalTime CTerminalConnection::Now() const {
    const CLock lock(m_mutex);
    return m_device.Now();
}

TerminalState CTerminalConnection::State() const {
    const CLock lock(m_mutex);
    return m_device.State();
}

std::optional<StoredUser> CTerminalConnection::User(std::string_view userId) const {
    const CLock lock(m_mutex);
    const auto found = m_device.State().users.find(userId);
    if (found == m_device.State().users.end()) return std::nullopt;
    return found->second;
}

std::size_t CTerminalConnection::UserCount() const {
    const CLock lock(m_mutex);
    return m_device.State().users.size();
}

void CTerminalConnection::Edit(const std::function<void(TerminalState&)>& change) {
    const CLock lock(m_mutex);
    change(m_device.State());
}

std::vector<CNetMessage> CTerminalConnection::Commands() const {
    const CLock lock(m_mutex);
    return m_commands;
}

std::vector<CNetMessage> CTerminalConnection::Commands(TerminalCommand id) const {
    std::vector<CNetMessage> commands = Commands();
    std::erase_if(commands, [&](const CNetMessage& command) { return TerminalCommand{command.GetId()} != id; });
    return commands;
}

bool CTerminalConnection::WaitForCommand(TerminalCommand id, std::size_t count) const {
    CUniqueLock lock(m_mutex);
    return m_changed.WaitFor(lock, kPatience, [&]() GK_REQUIRES(m_mutex) {
        return std::cmp_greater_equal(
            std::ranges::count(m_commands, static_cast<std::uint32_t>(id), &CNetMessage::GetId), count);
    });
}

void CTerminalConnection::ForgetCommands() {
    const CLock lock(m_mutex);
    m_commands.clear();
}

void CTerminalConnection::Refuse(TerminalCommand id, ResultCode result, int times, int passing) {
    SetFault(id, {Fault::Kind::Refuse, times, result, passing});
}

void CTerminalConnection::Ignore(TerminalCommand id, int times) {
    SetFault(id, {Fault::Kind::Ignore, times});
}

void CTerminalConnection::LoseReply(TerminalCommand id, int times) {
    SetFault(id, {Fault::Kind::LoseReply, times});
}

void CTerminalConnection::Hold(TerminalCommand id, int times) {
    SetFault(id, {Fault::Kind::Hold, times});
}

void CTerminalConnection::DropOn(TerminalCommand id, int times) {
    SetFault(id, {Fault::Kind::Drop, times});
}

void CTerminalConnection::StaySilent() {
    const CLock lock(m_mutex);
    m_silent = true;
}

void CTerminalConnection::Freeze() {
    const CLock lock(m_mutex);
    m_frozen = true;
}

void CTerminalConnection::Recover() {
    const CLock lock(m_mutex);
    m_silent = false;
    m_faults.clear();
    for (const CNetMessage& command : std::exchange(m_held, {})) {
        Serve(command);
    }
}

bool CTerminalConnection::ReportStatus() {
    return SendStatus(false);
}

bool CTerminalConnection::ReportProgress() {
    return SendStatus(true);
}

bool CTerminalConnection::Sync() {
    return Ask(CNetMessage(msg::NETMSG_CLIENT_PING)).has_value();
}

bool CTerminalConnection::Send(const CNetMessage& message) {
    const CLock lock(m_mutex);
    return Transmit(message);
}

PendingRequest CTerminalConnection::Begin(CNetMessage request) {
    const std::uint32_t id = request.GetId();
    const CLock lock(m_mutex);
    const PendingRequest pending{.answerId = id == msg::NETMSG_CLIENT_PING ? id : AnswerId(TerminalRequest{id}),
                                 .tag = ++m_lastTag};
    m_awaited[pending.tag] = pending.answerId;
    Transmit(request.AddNumber(pending.tag));
    return pending;
}

std::optional<CNetMessage> CTerminalConnection::Await(const PendingRequest& request, Duration patience) {
    CUniqueLock lock(m_mutex);
    m_changed.WaitFor(lock, patience, [&]() GK_REQUIRES(m_mutex) {
        return m_answers.contains(request.tag) || !m_receiving || m_hungUp;
    });
    auto answer = m_answers.extract(request.tag);
    if (!answer) return std::nullopt;
    return std::move(answer.mapped());
}

void CTerminalConnection::SetFault(TerminalCommand id, const Fault& fault) {
    const CLock lock(m_mutex);
    m_faults[id] = fault;
}

CTerminalConnection::Fault CTerminalConnection::TakeFault(TerminalCommand id) {
    if (m_silent) return {Fault::Kind::Ignore};
    const auto found = m_faults.find(id);
    if (found == m_faults.end() || found->second.times <= 0) return {};
    if (found->second.passing > 0) {
        --found->second.passing;
        return {};
    }
    --found->second.times;
    return found->second;
}

void CTerminalConnection::Run(msg::CNetSocket& socket) {
    while (const std::optional<CNetMessage> message = socket.ReceiveMessage(kForever)) {
        const CLock lock(m_mutex);
        if (!m_hungUp && !m_frozen) Handle(*message);
        m_changed.NotifyAll();
    }
    const CLock lock(m_mutex);
    m_receiving = false;
    m_changed.NotifyAll();
}

void CTerminalConnection::Handle(const CNetMessage& message) {
    const std::uint32_t id = message.GetId();
    if (const auto awaited = m_awaited.find(message.Tag()); awaited != m_awaited.end() && awaited->second == id) {
        m_awaited.erase(awaited);
        m_answers[message.Tag()] = message;
    }

    // Taken here and not by whoever logs in, as a command right behind the answer may change both again.
    if (id == AnswerId(TerminalRequest::Login) || id == AnswerId(TerminalRequest::Login2)) {
        auto reader = msg::CNetReader::WithoutTag(message);
        m_device.State().status = NodeStatus{reader.ReadSigned()};
        if (const auto time = reader.ReadPadded<GKTerminalTime>(); time.ToDate()) m_device.SetTime(time);
    } else if (id == kAuthenticatingNotice) {
        ++m_keepAlives;
    } else if (id == msg::NETMSG_SERVER_DROP) {
        m_gotDropNotice = true;
    } else if (id == msg::NETMSG_SERVER_PING) {
        Transmit(message);
    } else if (CTerminalDevice::IsCommand(id)) {
        m_commands.push_back(message);
        Serve(message);
    }
}

void CTerminalConnection::Serve(const CNetMessage& command) {
    const TerminalCommand id{command.GetId()};
    const Fault fault = TakeFault(id);
    switch (fault.kind) {
        case Fault::Kind::None:
            if (const std::optional<CNetMessage> reply = m_device.Execute(command)) Transmit(*reply);
            break;
        case Fault::Kind::Refuse:
            Transmit(CNetMessage(ReplyId(id)).AddNumber(fault.result).AddNumber(command.Tag()));
            break;
        case Fault::Kind::Ignore: break;
        case Fault::Kind::LoseReply: m_device.Execute(command); break;
        case Fault::Kind::Hold: m_held.push_back(command); break;
        case Fault::Kind::Drop: HangUp(SHUT_WR); break;
    }
}

bool CTerminalConnection::Transmit(const CNetMessage& message) {
    const bool enciphered = m_device.State().settings.basic.encType == kEncTypeDes;
    const msg::NetMode mode = enciphered ? msg::NET_MODE_ENCRYPTED : msg::NET_MODE_PACKED;
    return m_socket && m_socket->SendMessage(message, mode, kPatience);
}

void CTerminalConnection::HangUp(int directions) {
    if (m_socket) shutdown(m_socket->Descriptor().Get(), directions);
    m_hungUp = true;
    m_changed.NotifyAll();
}

bool CTerminalConnection::SendStatus(bool extendsWait) {
    CUniqueLock lock(m_mutex);
    CNetMessage report = m_device.StatusMessage();
    if (extendsWait) report.AddNumber(++m_lastTag);
    const bool sent = Transmit(report);
    lock.Unlock();
    return sent && Sync();
}

}  // namespace gk::testkit
