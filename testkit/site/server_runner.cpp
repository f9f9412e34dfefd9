#include "testkit/site/server_runner.h"

#include <atomic>
#include <csignal>
#include <sstream>

#include <fmt/format.h>

#include "platform/file.h"
#include "platform/settings.h"
#include "protocol/local_messages.h"
#include "testkit/base/wait.h"

namespace gk::testkit {
namespace {

Path NewOutputFile(const CHome& home) {
    static std::atomic<int> runs = 0;
    return home.File(fmt::format("server-{}.txt", ++runs));
}

/// Whether a socket of this machine listens on the TCP port. Unlike a connection, looking leaves no trace in the
/// server.
bool IsListening(std::int32_t port) {
    constexpr std::string_view kListenState = "0A";
    const std::string local = fmt::format(":{:04X}", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(ReadFile(table).value_or(""));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, address, remote, state;
            fields >> slot >> address >> remote >> state;
            if (address.ends_with(local) && state == kListenState) return true;
        }
    }
    return false;
}

}  // namespace

CServerThread::CServerThread(const CHome& home, const CClock& clock)
    : m_app({.home = home, .clock = clock, .observer = *this, .processorStatistics = home.File("stat")}),
      m_thread([this] {
          const int status = m_app.Run();
          const CLock lock(m_mutex);
          m_exitStatus = status;
          m_changed.NotifyAll();
      }) {}

std::optional<int> CServerThread::WaitForExit(Duration patience) {
    CUniqueLock lock(m_mutex);
    m_changed.WaitFor(lock, patience, [this]() GK_REQUIRES(m_mutex) { return m_exitStatus.has_value(); });
    return m_exitStatus;
}

const server::Services* CServerThread::Services() const {
    CUniqueLock lock(m_mutex);
    m_changed.WaitFor(lock, kPatience, [this]() GK_REQUIRES(m_mutex) { return m_services || m_exitStatus; });
    return m_services;
}

int CServerThread::StartCount() const {
    const CLock lock(m_mutex);
    return m_startCount;
}

std::vector<ReportedNotice> CServerThread::Notices() const {
    const CLock lock(m_mutex);
    return m_notices;
}

void CServerThread::OnServiceStarted(const server::Services& services) {
    const CLock lock(m_mutex);
    m_services = &services;
    ++m_startCount;
    m_changed.NotifyAll();
}

void CServerThread::OnServiceStopping() {
    const CLock lock(m_mutex);
    m_services = nullptr;
}

void CServerThread::OnNotice(server::Notice notice, const std::string& detail) {
    const CLock lock(m_mutex);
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

/// The console port is the last to open.
bool CServerProcess::WaitUntilServing() {
    const std::int32_t port = CSettings::Load(m_home).Get(GK_PORT_PV);
    return Eventually([&] { return IsListening(port) || !m_process.IsRunning(); }) && m_process.IsRunning();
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
