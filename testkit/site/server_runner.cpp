#include "testkit/site/server_runner.h"

#include <atomic>
#include <csignal>

#include <fmt/format.h>

#include "platform/mailbox.h"
#include "protocol/local_messages.h"
#include "testkit/base/wait.h"

namespace gk::testkit {
namespace {

Path NewOutputFile(const CHome& home) {
    static std::atomic<int> runs = 0;
    return home.File(fmt::format("server-{}.txt", ++runs));
}

}  // namespace

CServerThread::CServerThread(const CHome& home, const CClock& clock)
    : m_app({.home = home, .clock = clock, .observer = *this, .processorStatistics = home.File("stat")}),
      m_thread([this] {
          const int status = m_app.Run();
          const std::lock_guard lock(m_mutex);
          m_exitStatus = status;
          m_changed.notify_all();
      }) {}

std::optional<int> CServerThread::WaitForExit(Duration patience) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, patience, [this] { return m_exitStatus.has_value(); });
    return m_exitStatus;
}

const server::Services* CServerThread::Services() const {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, kPatience, [this] { return m_services || m_exitStatus; });
    return m_services;
}

int CServerThread::StartCount() const {
    const std::lock_guard lock(m_mutex);
    return m_startCount;
}

std::vector<ReportedNotice> CServerThread::Notices() const {
    const std::lock_guard lock(m_mutex);
    return m_notices;
}

void CServerThread::OnServiceStarted(const server::Services& services) {
    const std::lock_guard lock(m_mutex);
    m_services = &services;
    ++m_startCount;
    m_changed.notify_all();
}

void CServerThread::OnServiceStopping() {
    const std::lock_guard lock(m_mutex);
    m_services = nullptr;
}

void CServerThread::OnNotice(server::Notice notice, const std::string& detail) {
    const std::lock_guard lock(m_mutex);
    m_notices.push_back({notice, detail});
}

CServerProcess::CServerProcess(const CTempHome& home, const std::vector<std::string>& arguments)
    : m_home(home),
      m_output(NewOutputFile(home)),
      m_process(CProcess::Start({.program = ProgramFolder() / kServerNames.file,
                                 .arguments = arguments,
                                 .environment = {home.Variable(), "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
                                 .output = m_output})) {}

CServerProcess::~CServerProcess() {
    RequestStop();
    if (m_process.Wait(kPatience)) return;
    m_process.Signal(SIGKILL);
    m_process.Wait(kPatience);
}

/// The server answers a watchdog only once it serves, and unlike a connection that leaves no trace in its log.
bool CServerProcess::WaitUntilServing() {
    constexpr std::string_view kName = "site";
    std::atomic<bool> answered = false;
    const CMailbox mailbox(m_home, kName, [&answered](const LocalMessage&) { answered = true; });

    LocalMessage registration{.id = WM_WATCHDOG_REGISTER};
    registration.replyTo = kName;
    bool asked = false;
    const bool decided = Eventually([&] {
        asked = asked || PostLocalMessage(m_home, kServerNames.mailbox, registration);
        return answered || !m_process.IsRunning();
    });
    return decided && answered &&
           PostLocalMessage(m_home, kServerNames.mailbox, {.id = WM_WATCHDOG_UNREGISTER}, kPatience);
}

void CServerProcess::RequestStop() {
    if (m_process.IsRunning()) m_process.Signal(SIGTERM);
}

std::optional<int> CServerProcess::WaitForExit(Duration patience) {
    m_process.Wait(patience);
    return m_process.ExitCode();
}

std::string CServerProcess::Output() const {
    return ReadFile(m_output).value_or("");
}

}  // namespace gk::testkit
