#include "sdk/ent/engine/ent_server_link.h"

#include <utility>

#include <fmt/core.h>
#include <poll.h>

#include "framing/hx_socket_protocol.h"
#include "platform/settings.h"
#include "protocol/setting_names.h"
#include "sdk/engine/request_engine.h"

namespace gk::sdk {
namespace {

using framing::CHxSocketProtocol;
using framing::SocketNotice;

std::optional<msg::CDesKey> ConfiguredKey(const CHome& home) {
    try {
        return msg::CDesKey::FromHex(CSettings::Load(home).Get(GK_LINK_KEY));
    } catch (const CSettingsError&) {
        return std::nullopt;
    }
}

}  // namespace

CEntServerLink::CEntServerLink(CRequestEngine& engine, const CEntEventSource& events, ServerId server)
    : CRequestChannel(engine.Clock()),
      m_engine(engine),
      m_events(events),
      m_server(server),
      m_timeout(engine.Timeout()) {
    m_client.SetEventHandler([this](SocketNotice notice, framing::CHxSocketManager&) { OnLinkNotice(notice); });
    m_client.SetUserData(fmt::format("{:04}", server));
}

void CEntServerLink::SetAddress(std::string_view host, std::int32_t port) {
    m_host = host;
    m_port = port;
}

bool CEntServerLink::Connect() {
    Close();
    m_key = ConfiguredKey(m_engine.Home());
    if (!m_key || !std::in_range<std::uint16_t>(m_port)) return false;
    if (!m_client.Connect(m_host, static_cast<std::uint16_t>(m_port))) return false;

    m_watch = m_engine.Host().Watch(m_client.Descriptor(), [link = weak_from_this()] {
        if (const auto held = link.lock()) held->m_client.Dispatch();
    });
    return true;
}

void CEntServerLink::Close() {
    SendMessage(msg::CNetMessage(msg::NETMSG_CLIENT_CLOSE));
    EndLink();
    m_lossReport.Cancel();
}

void CEntServerLink::SetStatus(LinkStatus status) {
    if (IsConnected()) m_status = status;
}

bool CEntServerLink::SendMessage(const msg::CNetMessage& message) {
    if (!IsConnected()) return false;
    Bytes packet;
    msg::SerializeMessage(packet, message, m_mode, *m_key);
    return !packet.empty() && CHxSocketProtocol(&m_client).Send(packet.data(), packet.size()) != 0;
}

bool CEntServerLink::ReceiveMessage(Duration patience) {
    if (IsConnected() && WaitForDescriptor(m_client.Descriptor(), POLLIN, patience)) m_client.Dispatch();
    return IsConnected();
}

void CEntServerLink::OnLinkNotice(SocketNotice notice) {
    if (notice == SocketNotice::Packet) {
        OnPacket();
    } else if (notice == SocketNotice::Closed || notice == SocketNotice::Broken) {
        EndLink();
        m_lossReport = m_engine.Host().Post([&events = m_events, server = m_server] { events.FireDisconnect(server); });
    }
}

void CEntServerLink::OnPacket() {
    const CHxSocketProtocol protocol(&m_client);
    Bytes packet(protocol.GetDataSize());
    protocol.GetData(packet.data());

    msg::CNetDecoder decoder(*m_key);
    decoder.Feed(packet);
    std::optional<msg::CNetMessage> message = decoder.Next();
    if (!message) return;

    switch (message->GetId()) {
        case PVMSG_BUSY_NOTICE: OnBusyNotice(msg::CNetReader(*message).ReadSigned()); break;
        case PVMSG_REALTIME_EVENT: m_events.OnLiveEvent(msg::CNetReader(*message)); break;
        default: OfferReply(std::move(*message));
    }
}

void CEntServerLink::OnBusyNotice(std::int32_t periods) {
    constexpr Duration kPeriod = std::chrono::seconds(3);
    switch (const auto announced = static_cast<std::uint32_t>(periods)) {
        case kBusyKeepWait: ExtendWait(std::nullopt); break;
        case kBusyLongWait: ExtendWait(m_timeout); break;
        default: ExtendWait(announced * kPeriod);
    }
    m_events.FireServerWorking(m_server, periods);
}

void CEntServerLink::EndLink() {
    m_watch.Cancel();
    m_client.Disconnect();
    m_status = LinkStatus::NotConnected;
}

}  // namespace gk::sdk
