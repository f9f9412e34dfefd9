#include "sdk/engine/sdk_link.h"

#include <algorithm>

#include "platform/tcp.h"

namespace gk::sdk {

using msg::CNetMessage;
using msg::CNetReader;

CSdkLink::CSdkLink(CRequestEngine& engine, const CEventSource& events)
    : CRequestChannel(engine.Clock()), m_engine(engine), m_events(events) {}

bool CSdkLink::Connect(const std::string& host, std::uint16_t port, const msg::CDesKey& key) {
    Close();
    CDescriptor socket = ConnectTcp(host, port, SocketTimeout());
    if (!socket) return false;
    m_socket = std::make_unique<msg::CNetSocket>(std::move(socket), key);
    m_mode = msg::NET_MODE_PACKED;
    m_watch = m_engine.Host().Watch(m_socket->Descriptor().Get(), [this] { ReadMessages(); });
    return true;
}

void CSdkLink::Close() {
    if (m_socket) m_socket->SendMessage(CNetMessage(msg::NETMSG_CLIENT_CLOSE), m_mode, Duration::zero());
    EndLink();
    m_lossUntold = false;
    m_followUp.Cancel();
}

Duration CSdkLink::SocketTimeout() const {
    return std::max<Duration>(m_engine.Timeout(), std::chrono::seconds(1));
}

bool CSdkLink::SendMessage(const CNetMessage& message) {
    if (m_socket && !m_socket->SendMessage(message, m_mode, SocketTimeout())) OnLinkLost();
    return m_socket != nullptr;
}

bool CSdkLink::ReceiveMessage(Duration patience) {
    if (!m_socket) return false;
    std::optional<CNetMessage> message = m_socket->ReceiveMessage(patience);
    if (!message && m_socket->HasEnded()) OnLinkLost();

    // A reply that has been read is in time, however long the sinks take over the events in front of it.
    while (message) {
        ProcessMessage(std::move(*message));
        message = m_socket && !HasReply() ? m_socket->NextBuffered() : std::nullopt;
    }
    ScheduleFollowUp();
    return m_socket != nullptr;
}

void CSdkLink::ReadMessages() {
    // One read for each notice, so that a busy server cannot hold the client's loop.
    ProcessBuffered();
    if (m_socket) m_socket->Fill();
    ProcessBuffered();
}

void CSdkLink::ProcessBuffered() {
    while (m_socket) {
        std::optional<CNetMessage> message = m_socket->NextBuffered();
        if (!message) break;
        ScheduleFollowUp();  // A sink may open a dialog, whose own loop then delivers the rest.
        ProcessMessage(std::move(*message));
    }
    if (m_socket && m_socket->HasEnded()) OnLinkLost();
}

void CSdkLink::ProcessMessage(CNetMessage message) {
    switch (message.GetId()) {
        case msg::NETMSG_SERVER_STOP:
        case msg::NETMSG_SERVER_DROP: OnLinkLost(); break;
        case msg::NETMSG_SERVER_PING: SendMessage(message); break;
        case PVMSG_BUSY_NOTICE: OnBusyNotice(CNetReader(message)); break;
        case PVMSG_EXPORT_PROGRESS: OnExportProgress(CNetReader(message)); break;
        case PVMSG_REALTIME_EVENT: OnRealtimeEvent(CNetReader(message)); break;
        default: OfferReply(std::move(message));
    }
}

void CSdkLink::OnBusyNotice(CNetReader notice) {
    const std::int32_t seconds = notice.ReadSigned();
    ExtendWaitBy(seconds);
    m_events.FireServerWorking(seconds);
}

void CSdkLink::OnExportProgress(CNetReader notice) {
    const ExportProgress progress{.timeout = notice.ReadSigned(),
                                  .current = notice.ReadSigned(),
                                  .total = notice.ReadSigned(),
                                  .start = notice.ReadNumber() != 0};
    ExtendWaitBy(progress.timeout);
    m_events.FireServerSavingTextLog(progress);
}

void CSdkLink::OnRealtimeEvent(CNetReader push) {
    const auto kind = static_cast<LiveEventKind>(push.ReadNumber());
    m_events.OnRealtimeEvent(kind, push.ReadPadded<LiveEventRecord>());
}

void CSdkLink::ExtendWaitBy(std::uint32_t seconds) {
    constexpr int kLongWaitFactor = 10;
    switch (seconds) {
        case kBusyKeepWait: ExtendWait(std::nullopt); break;
        case kBusyLongWait: ExtendWait(kLongWaitFactor * m_engine.Timeout()); break;
        default: ExtendWait(std::chrono::seconds(seconds));
    }
}

void CSdkLink::EndLink() {
    m_watch.Cancel();
    m_socket.reset();
}

void CSdkLink::OnLinkLost() {
    EndLink();
    m_lossUntold = true;
    ScheduleFollowUp();
}

/// What lies in the buffer makes no descriptor readable, and a loss is told only outside a call.
void CSdkLink::ScheduleFollowUp() {
    if (!m_followUp) m_followUp = m_engine.Host().Post([this] { FollowUp(); });
}

void CSdkLink::FollowUp() {
    m_followUp.Cancel();
    if (IsWaiting()) return;  // A sink runs the loop from inside a wait, which will schedule this again.
    ProcessBuffered();
    if (std::exchange(m_lossUntold, false)) m_events.FireDisconnect();
}

}  // namespace gk::sdk
