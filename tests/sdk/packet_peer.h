#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "framing/socket/hx_socket_server.h"
#include "msg/net_codec.h"
#include "protocol/console_requests.h"
#include "protocol/result_codes.h"
#include "protocol/setting_names.h"

namespace gk::sdk {

/// The agent or a server of a multi-server installation. Unless told otherwise, it answers every request with success
/// and the counts 2 and 1.
class CPacketPeer {
public:
    using Messages = std::vector<msg::CNetMessage>;

    /// Runs on the peer's thread, and gives what is sent back.
    using Script = std::function<Messages(const msg::CNetMessage& request)>;

    /// Among a script's messages, closes the connection.
    static msg::CNetMessage HangUp() { return msg::CNetMessage(msg::NETMSG_SERVER_DROP); }

    static msg::CNetMessage Reply(const msg::CNetMessage& request, ResultCode result,
                                  const std::vector<msg::CNetMessageData>& payload = {}) {
        msg::CNetMessage reply(request.GetId() + PV_REPLY_OFFSET);
        reply.AddNumber(result);
        for (const msg::CNetMessageData& element : payload) {
            reply.Add(element);
        }
        return reply.AddNumber(request.Tag());
    }

    static msg::CNetMessageData Number(std::uint32_t value) { return {msg::NetDataType::Long, value}; }

    CPacketPeer() {
        m_server.Listen(0);
        m_port = m_server.Port();
        m_thread = std::jthread([this](const std::stop_token& stop) {
            while (!stop.stop_requested())
                m_server.Poll(Duration(5));
        });
    }

    std::uint16_t Port() const { return m_port; }

    void On(std::uint32_t request, Script script) {
        const std::scoped_lock lock(m_mutex);
        m_scripts[request] = std::move(script);
    }

    void Answer(std::uint32_t request, ResultCode result, const std::vector<msg::CNetMessageData>& payload = {}) {
        On(request, [=](const msg::CNetMessage& asked) { return Messages{Reply(asked, result, payload)}; });
    }

    void HangUpOn(std::uint32_t request) {
        On(request, [](const msg::CNetMessage&) { return Messages{HangUp()}; });
    }

    Messages Received(std::uint32_t request) {
        const std::scoped_lock lock(m_mutex);
        return m_received[request];
    }

    /// Of the latest packet.
    msg::NetMode LastMode() {
        const std::scoped_lock lock(m_mutex);
        return m_lastMode;
    }

private:
    Messages Respond(ByteSpan packet) {
        msg::CNetDecoder decoder(m_key);
        decoder.Feed(packet);
        const msg::CNetMessage request = decoder.Next().value();

        const std::scoped_lock lock(m_mutex);
        m_lastMode = ReadPaddedRecord<msg::NetMode>(packet);
        m_received[request.GetId()].push_back(request);
        if (const Script& script = m_scripts[request.GetId()]) return script(request);
        return request.HasTag() ? Messages{Reply(request, kOk, {Number(2), Number(1)})} : Messages();
    }

    void OnNotice(framing::SocketNotice notice, framing::CHxSocketManager& client) {
        if (notice != framing::SocketNotice::Packet) return;
        for (const msg::CNetMessage& message : Respond(client.LastPacket())) {
            if (message == HangUp()) return client.Disconnect();
            Bytes packet;
            msg::SerializeMessage(packet, message, msg::NET_MODE_PACKED, m_key);
            client.SendPacket(packet);
        }
    }

    const msg::CDesKey m_key = msg::CDesKey::FromHex(GK_LINK_KEY.fallback).value();
    std::mutex m_mutex;
    std::map<std::uint32_t, Script> m_scripts;
    std::map<std::uint32_t, Messages> m_received;
    msg::NetMode m_lastMode = msg::NET_MODE_PLAIN;
    framing::CHxSocketServer m_server{[this](auto notice, auto& client) { OnNotice(notice, client); }};
    std::uint16_t m_port = 0;
    std::jthread m_thread;
};

}  // namespace gk::sdk
