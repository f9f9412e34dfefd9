#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framing/socket/hx_socket_manager.h"
#include "msg/net_codec.h"
#include "sdk/engine/request_channel.h"
#include "sdk/ent/engine/ent_event_source.h"

namespace gk::sdk {

class CRequestEngine;

/// The connection to one server or to the agent, with one message in each packet. It turns pushes into events: inside
/// its own waits, and otherwise from the host's loop.
///
/// An event sink can make the engine forget a link, so whoever uses one holds it meanwhile.
class CEntServerLink final : public CRequestChannel, public std::enable_shared_from_this<CEntServerLink> {
public:
    /// It keeps the time-out that the engine has now.
    CEntServerLink(CRequestEngine& engine, const CEntEventSource& events, ServerId server);
    ~CEntServerLink() override { Close(); }

    ServerId Id() const { return m_server; }
    const std::string& Host() const { return m_host; }
    void SetAddress(std::string_view host, std::int32_t port);

    /// Closes any earlier connection first. The link is not ready until it is told so.
    bool Connect();

    /// Takes leave of the peer. Raises no event, not even for an earlier loss that has not been told yet.
    void Close();

    bool IsConnected() const { return m_client.IsConnected(); }
    bool IsReady() const { return m_status == LinkStatus::Ready; }
    LinkStatus Status() const { return m_status; }

    /// Ignored without a connection.
    void SetStatus(LinkStatus status);

    /// How messages are sent. They are read in whatever mode they come.
    void SetMode(msg::NetMode mode) { m_mode = mode; }

private:
    Duration ReplyTimeout() const override { return m_timeout; }
    bool SendMessage(const msg::CNetMessage& message) override;
    bool ReceiveMessage(Duration patience) override;

    void OnLinkNotice(framing::SocketNotice notice);
    void OnPacket();
    void OnBusyNotice(std::int32_t periods);
    void EndLink();

    CRequestEngine& m_engine;
    const CEntEventSource& m_events;
    ServerId m_server;
    Duration m_timeout;
    std::string m_host;
    std::int32_t m_port = 0;

    framing::CHxSocketClient m_client;
    std::optional<msg::CDesKey> m_key;  ///< There while connected.
    msg::NetMode m_mode = msg::NET_MODE_PACKED;
    LinkStatus m_status = LinkStatus::NotConnected;
    CSubscription m_watch;
    CSubscription m_lossReport;
};

}  // namespace gk::sdk
