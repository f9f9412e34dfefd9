#include "watchdog/watchdog_app.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "db/api/connections.h"
#include "platform/instance_lock.h"
#include "protocol/database_kind.h"
#include "protocol/local_messages.h"

namespace gk::watchdog {
namespace {

// A probe that fails closes every door, so a database that is merely busy must have time to answer.
constexpr std::int32_t kProbeTimeoutSeconds = 5;

/// The watchdog to itself: what its mailbox had before this has been handled. The mark travels in `wParam`.
constexpr std::uint32_t kMarkMessage = UM_SHOW_INSTANCE + 1;

std::function<bool()> DatabaseProbe(const CHome& home) {
    if (DatabaseKindOf(CSettings::Load(home)) != DatabaseKind::SqlServer) return {};
    return [] { return db::GKDB_ProbeDatabase(kProbeTimeoutSeconds) == kOk; };
}

}  // namespace

CGKSvrChkApp::CGKSvrChkApp(const Environment& environment)
    : m_home(environment.home),
      m_observer(environment.observer),
      m_server(m_home, environment.serverProgram),
      m_log(m_home, environment.clock, m_observer),
      m_queue(environment.clock),
      m_supervisor({.queue = m_queue,
                    .server = m_server,
                    .log = m_log,
                    .observer = m_observer,
                    .probeDatabase = DatabaseProbe(m_home),
                    .postMark = [this](std::uint32_t mark) {
                        PostLocalMessage(m_home, kWatchdogNames.mailbox, {.id = kMarkMessage, .wParam = mark});
                    }}) {}

int CGKSvrChkApp::Run() {
    const auto instance = CInstanceLock::TryAcquire(m_home, kWatchdogNames.lock);
    if (!instance) {
        // Whoever started it from a shell learns why it ends at once; the running one shows its window, if it has one.
        fmt::print(stderr, "GKSvrChk: it runs already for the home {}.\n", m_home.Root().string());
        PostLocalMessage(m_home, kWatchdogNames.mailbox, {.id = UM_SHOW_INSTANCE});
        m_hasEnded = true;
        return EXIT_FAILURE;
    }

    RequestRunning(true);
    const CMailbox mailbox(m_home, kWatchdogNames.mailbox, [this](const auto& message) { OnMessage(message); });
    m_hasEnded.wait(false);
    return EXIT_SUCCESS;
}

void CGKSvrChkApp::RequestRunning(bool running) {
    Post([this, running] { running ? m_supervisor.Start() : m_supervisor.Stop(); });
}

void CGKSvrChkApp::RequestEnd(CSupervisor::Ending ending) {
    Post([this, ending] {
        m_supervisor.End(ending);
        m_hasEnded = true;
        m_hasEnded.notify_all();
    });
}

void CGKSvrChkApp::Post(std::function<void()> command) {
    m_queue.Post([this, run = std::move(command)] {
        if (!m_hasEnded) run();
    });
}

void CGKSvrChkApp::OnMessage(const LocalMessage& message) {
    switch (message.id) {
        case WM_WATCHDOG_ALIVE: return Post([this] { m_supervisor.OnServerAlive(); });
        case WM_WATCHDOG_ABORT: return Post([this] { m_supervisor.OnServerAborted(); });
        case WM_WATCHDOG_SERVER_CLOSED: return RequestEnd(CSupervisor::Ending::ServerClosed);
        case kMarkMessage: return Post([this, mark = message.wParam] { m_supervisor.OnMark(mark); });
        case UM_SHOW_INSTANCE: return m_observer.OnShowRequested();
        default: return;
    }
}

}  // namespace gk::watchdog
