#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "platform/mutex.h"
#include "termlink/callback_slots.h"
#include "termlink/registered_addresses.h"
#include "termlink/terminal_server.h"

namespace gk::termlink {

/// The state behind the library's flat interface.
class CGKComSvrApp {
public:
    static CGKComSvrApp& Instance();

    CCallbackRegistry& Callbacks() { return m_callbacks; }
    CRegisteredAddresses& RegisteredAddresses() { return m_registeredAddresses; }

    /// Each opening has a server of its own, made for the host's clock and key.
    bool Open(std::uint16_t port, const GKCOMEnvironment* environment);

    /// Never null. While the port is closed it is a server without connections.
    std::shared_ptr<CTerminalServer> Server() const;

    CommandOutcome SendCommand(NodeId node, msg::CNetMessage request, const CommandOptions& options) const;

private:
    CGKComSvrApp();

    const GKCOMEnvironment m_defaultEnvironment;
    CCallbackRegistry m_callbacks;
    CRegisteredAddresses m_registeredAddresses;
    mutable CMutex m_mutex;
    std::shared_ptr<CTerminalServer> m_server GK_GUARDED_BY(m_mutex);
};

/// Runs the work of an export, which no exception may leave.
template <class Work>
ResultCode Guarded(Work work) noexcept {
    try {
        return work();
    } catch (const std::exception&) {
        return GKCOMSVR_ERR_SERVER_FAIL;
    }
}

}  // namespace gk::termlink
