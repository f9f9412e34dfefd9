#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "sdk/plain_host.h"
#include "sdk/portiva.h"
#include "testkit/base/wait.h"

namespace gk::testkit {

/// Keeps every event that a top object raises.
struct RecordedEvents : sdk::CPortivaEvents {
    std::vector<sdk::SystemEvent> system;
    std::vector<sdk::LoginEvent> logins;
    std::vector<std::int32_t> busyNotices;
    std::vector<sdk::ExportProgress> progress;
    int disconnects = 0;

    /// Runs after each event has been kept.
    std::function<void()> then = [] {};

    void OnReceiveSystemEvent(const sdk::SystemEvent& event) override;
    void OnReceiveLoginEvent(const sdk::LoginEvent& event) override;
    void OnServerWorking(std::int32_t timeout) override;
    void OnServerSavingTextLog(const sdk::ExportProgress& notice) override;
    void OnDisconnect() override;
};

/// A top object with an event loop of its own, whose events are recorded. It is not connected yet.
class CTestClient {
public:
    explicit CTestClient(const CHome& home, const CClock& clock = SystemClock());

    sdk::CPortiva* operator->() const { return m_portiva.get(); }
    sdk::CPortiva& operator*() const { return *m_portiva; }
    RecordedEvents& Events() { return m_events; }

    ResultCode Connect(std::uint16_t port) { return m_portiva->ConnectToServer("127.0.0.1", port); }

    /// Runs the loop until the condition holds, or the usual patience has run out.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& holds) { return m_host.RunUntil(holds, kPatience); }

    /// Runs what is due now.
    void RunOnce() { m_host.RunOnce(); }

    /// Sees whether the top object still lives.
    std::weak_ptr<sdk::CPortiva> Watch() const { return m_portiva; }

    /// Destroys the top object.
    void Release() { m_portiva.reset(); }

private:
    sdk::CPlainHost m_host;
    std::shared_ptr<sdk::CPortiva> m_portiva;
    RecordedEvents m_events;
    sdk::CSubscription m_subscription;
};

}  // namespace gk::testkit
