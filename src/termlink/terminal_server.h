#pragma once

#include <array>
#include <atomic>
#include <string>

#include "msg/net_server.h"
#include "platform/mutex.h"
#include "termlink/callback_slots.h"
#include "termlink/command_engine.h"
#include "termlink/registered_addresses.h"

namespace gk::termlink {

/// The terminal port. A log-in gives a connection its terminal's number as its id; from then on its replies go to the
/// command engine and its requests to the host.
class CTerminalServer final : public msg::CNetServer {
public:
    CTerminalServer(const GKCOMEnvironment& environment, const CCallbackRegistry& callbacks,
                    const CRegisteredAddresses& registered);
    ~CTerminalServer() override { Close(); }

    CCommandEngine& Commands() { return m_commands; }

    /// Stops, and tells neither the terminals nor the host.
    void Close();

    /// As `DisconnectAll`, but the host hears of each connection.
    void DisconnectTerminals();

    /// Gives the terminal that is logged in under the number the frames of a registered one exactly while the address
    /// registered for the number is the one that it stated. Any other may only log in and report its status.
    void ReviewAdmission(NodeId node);

private:
    bool OnIsConnectionAccepted(const std::string& peerAddress) override;
    void OnConnect(msg::ConnectionId, const std::string&) override {}
    void OnMessage(msg::ConnectionId id, msg::CNetMessage& message) override;
    void OnDisconnect(msg::ConnectionId id, msg::NetDisconnectReason reason) override;
    void OnClosing(msg::ConnectionId id) override;

    void LogIn(msg::ConnectionId id, const LoginRequest& login, const msg::CNetMessage& message);

    /// Whether the log-in may take its number from the connection that holds it.
    bool Displaces(const LoginRequest& login, const msg::CNetUser& holder, const HardwareAddress& holderAddress);
    void RefuseNumber(msg::ConnectionId id, const LoginRequest& login, std::uint32_t tag);
    void TakeStatusReport(NodeId node, const msg::CNetMessage& message);
    void Drop(msg::ConnectionId id) { DisconnectUserWithNotice(id, msg::DropNotice::Omit); }

    const CCallbackRegistry& m_callbacks;
    const CRegisteredAddresses& m_registered;
    CCommandEngine m_commands;

    /// Makes one step of finding a number free and taking it.
    CMutex m_loginMutex;

    /// Makes a review of the admission one step.
    CMutex m_reviewMutex;

    /// Whether a log-in is pinging the number's holder. One at a time, so that a crowd that states the same address
    /// ties up no more than one connection's thread.
    std::array<std::atomic<bool>, kMaxNodeId + 1> m_probing{};
};

}  // namespace gk::termlink
