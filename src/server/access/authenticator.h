#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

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
                                     const GKAuthData& factors);
    ResultCode OnAuthenticateCancel(NodeId node);

    /// Stops every running authentication and gives them five seconds to end.
    void StopAll();

private:
    struct Job {
        NodeId node = 0;
        bool done = false;
        std::jthread thread;
    };

    /// Of one terminal or, with nothing, of all. The lock is held.
    void RequestStop(std::optional<NodeId> node);
    void StopAndWait(std::unique_lock<std::mutex>& lock, std::optional<NodeId> node);

    bool IsBusy() const;
    void AuthenticateThreadProc(const std::stop_token& stop, const AuthRequest& request, Job& job);
    void ProcessAuthenticate(const AuthRequest& request, const std::stop_token& stop) const;

    const Services& m_services;
    const CDoorChecks m_checks;
    std::mutex m_mutex;
    std::condition_variable m_jobDone;
    std::list<Job> m_jobs;  // Last, so that its threads are stopped and joined first.
};

}  // namespace gk::server
