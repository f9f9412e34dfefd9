#pragma once

#include <memory>
#include <string>

#include "msg/net_socket.h"
#include "sdk/engine/event_source.h"
#include "sdk/engine/request_channel.h"
#include "sdk/engine/request_engine.h"

namespace gk::sdk {

/// The connection to the console port. It answers the server's pings and turns its pushes into events: inside a
/// request's wait, and between requests from the host's loop.
class CSdkLink final : public CRequestChannel {
public:
    CSdkLink(CRequestEngine& engine, const CEventSource& events);
    ~CSdkLink() override { Close(); }

    /// Closes any earlier connection first. The new one sends packed.
    bool Connect(const std::string& host, std::uint16_t port, const msg::CDesKey& key);

    /// Takes leave of the server. Raises no event, not even for an earlier loss that has not been told yet.
    void Close();

    /// How messages are sent. They are read in whatever mode they come.
    msg::NetMode Mode() const { return m_mode; }
    void SetMode(msg::NetMode mode) { m_mode = mode; }

private:
    Duration ReplyTimeout() const override { return m_engine.Timeout(); }
    bool SendMessage(const msg::CNetMessage& message) override;
    bool ReceiveMessage(Duration patience) override;

    Duration SocketTimeout() const;
    void ReadMessages();
    void ProcessBuffered();
    void ProcessMessage(msg::CNetMessage message);
    void OnBusyNotice(msg::CNetReader notice);
    void OnExportProgress(msg::CNetReader notice);
    void OnRealtimeEvent(msg::CNetReader push);
    void ExtendWaitBy(std::uint32_t seconds);

    void EndLink();
    void OnLinkLost();
    void ScheduleFollowUp();
    void FollowUp();

    CRequestEngine& m_engine;
    const CEventSource& m_events;
    std::unique_ptr<msg::CNetSocket> m_socket;  ///< Null while the link is down.
    msg::NetMode m_mode = msg::NET_MODE_PLAIN;
    bool m_lossUntold = false;
    CSubscription m_watch;
    CSubscription m_followUp;
};

}  // namespace gk::sdk
