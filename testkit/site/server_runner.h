#pragma once

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/mutex.h"
#include "platform/process.h"
#include "server/server_app.h"
#include "testkit/base/temp_home.h"

namespace gk::testkit {

struct ReportedNotice {
    server::Notice notice{};
    std::string detail;

    bool operator==(const ReportedNotice&) const = default;
};

/// One run of the server, which begins with this object and ends with it at the latest.
class CServerRunner {
public:
    virtual ~CServerRunner() = default;

    /// False when the server has ended instead, or the patience has.
    virtual bool WaitUntilServing() = 0;

    virtual void RequestStop() = 0;

    /// The exit status, or nothing when it is still running after that time.
    virtual std::optional<int> WaitForExit(Duration patience) = 0;
};

/// The server on a thread of this process, without a watchdog. It takes the load of the processors from the home's
/// file "stat", so that a test can set it.
class CServerThread final : public CServerRunner, private server::CServerObserver {
public:
    CServerThread(const CHome& home, const CClock& clock);
    ~CServerThread() override { m_app.RequestStop(); }

    bool WaitUntilServing() override { return Services() != nullptr; }
    void RequestStop() override { m_app.RequestStop(); }
    std::optional<int> WaitForExit(Duration patience) override;

    /// Waits until the server is serving; null when it has ended.
    const server::Services* Services() const;
    int StartCount() const;
    std::vector<ReportedNotice> Notices() const;

private:
    void OnServiceStarted(const server::Services& services) override;
    void OnServiceStopping() override;
    void OnNotice(server::Notice notice, const std::string& detail) override;

    mutable CMutex m_mutex;
    mutable CConditionVariable m_changed;
    const server::Services* m_services GK_GUARDED_BY(m_mutex) = nullptr;
    int m_startCount GK_GUARDED_BY(m_mutex) = 0;
    std::vector<ReportedNotice> m_notices GK_GUARDED_BY(m_mutex);
    std::optional<int> m_exitStatus GK_GUARDED_BY(m_mutex);
    server::CGKServerApp m_app;
    std::jthread m_thread;
};

/// The GKServer that lies beside the running program, without a display.
class CServerProcess final : public CServerRunner {
public:
    explicit CServerProcess(const CTempHome& home, const std::vector<std::string>& arguments = {});
    ~CServerProcess() override;

    bool WaitUntilServing() override;
    void RequestStop() override;
    std::optional<int> WaitForExit(Duration patience) override;

    CProcess& Process() { return m_process; }
    std::string Output() const;

private:
    const CTempHome& m_home;
    const Path m_output;
    CProcess m_process;
};

}  // namespace gk::testkit
