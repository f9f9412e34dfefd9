#pragma once

// What the console-port fuzzers share: a site with a real database and a virtual terminal, a console whose replies go
// nowhere, and requests that an input picks from the catalogue's samples and damages. An input is a short script, so
// it needs no corpus to get deep.

#include <memory>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "server/console_port/pv_server.h"
#include "testkit/console/sample_requests.h"
#include "testkit/site/site.h"

namespace gk::server::console_port {

/// The site has the manager, an operator of privilege `kOperatorPrivilege` whose scope holds terminal 1 and the
/// samples' users, and an ordinary user stored on terminal 1.
/// Its clock stands still, so the server never restarts and no deadline passes.
class CRequestBench {
public:
    static constexpr std::string_view kOperatorId = "0009";
    static constexpr std::int32_t kOperatorPrivilege = 5;

    CRequestBench();

    /// Up to eight requests from that session.
    void Run(FuzzedDataProvider& input, const PvSession& session);

    /// Whether the requests so far have left the manager and the operator as they were.
    bool IsIntact() const;

private:
    static constexpr ConsoleId kConsole = 1000;

    msg::CNetMessage NextRequest(FuzzedDataProvider& input) const;
    bool StaysInTheHome(const msg::CNetMessage& request) const;

    testkit::CManualClock m_clock;
    testkit::CSite m_site{{.clock = &m_clock}};
    testkit::CVirtualTerminal& m_door = m_site.AddTerminal({.hardwareType = 7});
    const Services& m_services = m_site.Services();
    std::vector<testkit::SampleRequest> m_samples;
    CPvServer m_closedPort{m_services};
    CMonitorList m_monitors;
    CDispatcher m_dispatcher{m_services, m_monitors};
    CConsole m_console{kConsole, m_closedPort, m_services};
};

/// The manager, logged in with every right.
PvSession ManagerSession();

/// Requests wear a site out: its users and its terminal get deleted. A fresh one comes every few hundred inputs, and
/// whenever the manager or the operator has gone.
CRequestBench& FreshEnoughBench();

}  // namespace gk::server::console_port
