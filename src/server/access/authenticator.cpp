#include "server/access/authenticator.h"

#include <algorithm>
#include <system_error>

#include "server/core/batch_lock.h"
#include "server/core/options.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

constexpr Duration kStopPatience = std::chrono::seconds(5);

}  // namespace

ResultCode CAuthenticator::OnAuthenticateRequest(NodeId node, std::uint32_t tag, const GKAuthRequest& header,
                                                 const GKAuthData& factors) {
    const AuthRequest request{
        .node = node, .tag = tag, .kind = header.kind, .userId = header.userId, .factor = factors.first};

    CUniqueLock lock(m_mutex);
    StopAndWait(lock, node);
    if (IsBusy()) return GKCOMSVR_ERR_SERVER_BUSY;

    if (!request.HasFingerprint()) {
        lock.Unlock();
        ProcessAuthenticate(request, {});
        return kOk;
    }

    m_jobs.push_back({.node = node});
    Job& job = m_jobs.back();
    try {
        job.thread = std::jthread(
            [this, request, &job](const std::stop_token& stop) { AuthenticateThreadProc(stop, request, job); });
    } catch (const std::system_error&) {
        m_jobs.pop_back();
        return GKCOMSVR_ERR_SERVER_BUSY;
    }
    return kOk;
}

ResultCode CAuthenticator::OnAuthenticateCancel(NodeId node) {
    const CLock lock(m_mutex);
    RequestStop(node);
    return kOk;
}

void CAuthenticator::StopAll() {
    CUniqueLock lock(m_mutex);
    StopAndWait(lock, std::nullopt);
}

void CAuthenticator::RequestStop(std::optional<NodeId> node) {
    for (Job& job : m_jobs) {
        if (!node || job.node == *node) job.thread.request_stop();
    }
}

void CAuthenticator::StopAndWait(CUniqueLock& lock, std::optional<NodeId> node) {
    RequestStop(node);
    const CClock& clock = m_services.clock;
    m_jobDone.WaitUntil(lock, clock, clock.Now() + kStopPatience, [&]() GK_REQUIRES(m_mutex) {
        return std::ranges::all_of(m_jobs, [&](const Job& job) { return job.done || (node && job.node != *node); });
    });
    m_jobs.remove_if([](const Job& job) { return job.done; });
}

bool CAuthenticator::IsBusy() const {
    const std::int32_t limit = m_services.options.Get().max_auth_count;
    return m_services.batchLock.IsHeld() || (limit > 0 && std::ssize(m_jobs) >= limit);
}

void CAuthenticator::AuthenticateThreadProc(const std::stop_token& stop, const AuthRequest& request, Job& job) {
    ProcessAuthenticate(request, stop);
    const CLock lock(m_mutex);
    job.done = true;
    m_jobDone.NotifyAll();
}

void CAuthenticator::ProcessAuthenticate(const AuthRequest& request, const std::stop_token& stop) const {
    const Verdict verdict = m_checks.Decide(request, stop);
    termlink::GKCOM_SendAuthenticateResult(request.node, request.tag, verdict.outcome, &verdict.userId);
}

}  // namespace gk::server
