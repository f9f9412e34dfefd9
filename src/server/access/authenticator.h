#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <stop_token>
#include <thread>

#include "platform/mutex.h"
#include "server/access/door_checks.h"
#include "server/services.h"

namespace gk::server {

/// Answers the terminals' requests for authentication.
///
/// A password or a card is one look-up, and is answered at once on the terminal's thread. A fingerprint gets a thread
/// with its own stop token, so that the terminal can cancel it. A terminal has one authentication at a time: a new
/// request stops the former, which is still answered.
class CAuthenticator {
public:
    explicit CAuthenticator(const Services& services) : m_services(services), m_checks(services) {}

    /// `GKCOMSVR_ERR_SERVER_BUSY` under the batch lock, or when as many as the options allow are running.
    ResultCode OnAuthenticateRequest(NodeId node, std::uint32_t tag, const GKAuthRequest& header,
                                     const GKAuthData& factors) GK_EXCLUDES(m_mutex);
    ResultCode OnAuthenticateCancel(NodeId node) GK_EXCLUDES(m_mutex);

    /// Stops every running authentication and gives them five seconds to end.
    void StopAll() GK_EXCLUDES(m_mutex);

private:
    struct Job {
        NodeId node = 0;
        bool done = false;
        std::jthread thread;
    };

    /// Of one terminal or, with nothing, of all.
    void RequestStop(std::optional<NodeId> node) GK_REQUIRES(m_mutex);
    void StopAndWait(CUniqueLock& lock, std::optional<NodeId> node) GK_REQUIRES(m_mutex);

    bool IsBusy() const GK_REQUIRES(m_mutex);
    void AuthenticateThreadProc(const std::stop_token& stop, const AuthRequest& request, Job& job) GK_EXCLUDES(m_mutex);
    void ProcessAuthenticate(const AuthRequest& request, const std::stop_token& stop) const;

    const Services& m_services;
    const CDoorChecks m_checks;
    CMutex m_mutex;
    CConditionVariable m_jobDone;
    std::list<Job> m_jobs GK_GUARDED_BY(m_mutex);  // Last, so that its threads are stopped and joined first.
};

}  // namespace gk::server
