#include "testkit/client/test_client.h"

namespace gk::testkit {

void RecordedEvents::OnReceiveSystemEvent(const sdk::SystemEvent& event) {
    system.push_back(event);
    then();
}

void RecordedEvents::OnReceiveLoginEvent(const sdk::LoginEvent& event) {
    logins.push_back(event);
    then();
}

void RecordedEvents::OnServerWorking(std::int32_t timeout) {
    busyNotices.push_back(timeout);
    then();
}

void RecordedEvents::OnServerSavingTextLog(const sdk::ExportProgress& notice) {
    progress.push_back(notice);
    then();
}

void RecordedEvents::OnDisconnect() {
    ++disconnects;
    then();
}

CTestClient::CTestClient(const CHome& home, const CClock& clock)
    : m_host(clock),
      m_portiva(std::make_shared<sdk::CPortiva>(sdk::Environment{.host = m_host, .home = home, .clock = clock})),
      m_subscription(m_portiva->Advise(m_events)) {}

}  // namespace gk::testkit
