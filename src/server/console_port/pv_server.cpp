#include "server/console_port/pv_server.h"

#include <utility>

#include "protocol/console_requests.h"

namespace gk::server {

std::unique_ptr<CConsolePort> OpenConsolePort(const Services& services) {
    const std::int32_t number = services.settings.consolePort;
    auto port = std::make_unique<console_port::CPvServer>(services);
    if (!std::in_range<std::uint16_t>(number) || !port->StartListening(number)) return nullptr;
    return port;
}

namespace console_port {

CPvServer::CPvServer(const Services& services)
    : CNetServer(services.clock, services.settings.linkKey.value()), m_services(services) {}

CPvServer::~CPvServer() {
    Stop();
}

void CPvServer::PushEvent(LiveEventKind kind, const LiveEventRecord& event) {
    msg::CNetMessage push(PVMSG_REALTIME_EVENT);
    m_monitors.Broadcast(*this, push.Add(msg::NetDataType::Long, static_cast<std::uint32_t>(kind)).AddRecord(event));
}

bool CPvServer::OnIsConnectionAccepted(const std::string& /*peerAddress*/) {
    return std::cmp_less(GetNbUsers(), m_services.settings.edition.MaxConsoles());
}

void CPvServer::OnConnect(msg::ConnectionId id, const std::string& /*peerAddress*/) {
    SetUserMode(id, m_services.options.Get().enctype == 1 ? msg::NET_MODE_ENCRYPTED : msg::NET_MODE_PLAIN);
    auto console = std::make_unique<CConsole>(id, *this, m_services);
    const std::lock_guard lock(m_mutex);
    m_consoles[id] = std::move(console);
}

void CPvServer::OnMessage(msg::ConnectionId id, msg::CNetMessage& message) {
    m_dispatcher.Dispatch(ConsoleOf(id), message);
}

void CPvServer::OnDisconnect(msg::ConnectionId id, msg::NetDisconnectReason /*reason*/) {
    if (const std::unique_ptr<CConsole> console = RemoveSession(id)) m_dispatcher.Forget(*console);
}

CConsole& CPvServer::ConsoleOf(ConsoleId id) {
    const std::lock_guard lock(m_mutex);
    return *m_consoles.at(id);
}

std::unique_ptr<CConsole> CPvServer::RemoveSession(ConsoleId id) {
    const std::lock_guard lock(m_mutex);
    auto entry = m_consoles.extract(id);
    return entry ? std::move(entry.mapped()) : nullptr;
}

}  // namespace console_port
}  // namespace gk::server
