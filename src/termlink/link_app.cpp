#include "termlink/link_app.h"

#include <utility>

#include "protocol/setting_names.h"

namespace gk::termlink {

CGKComSvrApp& CGKComSvrApp::Instance() {
    static CGKComSvrApp app;
    return app;
}

CGKComSvrApp::CGKComSvrApp()
    : m_defaultEnvironment{SystemClock(), msg::CDesKey::FromHex(GK_LINK_KEY.fallback).value()},
      m_server(std::make_shared<CTerminalServer>(m_defaultEnvironment, m_callbacks, m_registeredAddresses)) {}

bool CGKComSvrApp::Open(std::uint16_t port, const GKCOMEnvironment* environment) {
    // Declared first, so that the server which is left over is destroyed outside the lock.
    auto server = std::make_shared<CTerminalServer>(environment ? *environment : m_defaultEnvironment, m_callbacks,
                                                    m_registeredAddresses);

    const CLock lock(m_mutex);
    if (m_server->ListeningPort() || !server->StartListening(port)) return false;
    std::swap(m_server, server);
    return true;
}

std::shared_ptr<CTerminalServer> CGKComSvrApp::Server() const {
    const CLock lock(m_mutex);
    return m_server;
}

CommandOutcome CGKComSvrApp::SendCommand(NodeId node, msg::CNetMessage request, const CommandOptions& options) const {
    return Server()->Commands().SendCommand(node, std::move(request), options);
}

}  // namespace gk::termlink
